// Known folders on Windows, from the shell (SHGetKnownFolderPath). Paths are
// UTF-8 with '/' between levels, which every Windows call takes as well.
#include "platform/KnownFolders.h"

#include "platform/windows/Win32.h"


namespace vorla {

namespace {

std::string Portable(std::wstring path) {
    for (wchar_t& c : path)
        if (c == L'\\') c = L'/';
    return win32::Narrow(path.c_str(), int(path.size()));
}

std::string FolderOf(const std::wstring& path) {
    std::string out = Portable(path);
    if (!out.empty() && out.back() != '/') out += '/';
    return out;
}

std::string KnownFolder(REFKNOWNFOLDERID id, DWORD flags) {
    wchar_t* path = nullptr;
    std::string out;
    if (SUCCEEDED(::SHGetKnownFolderPath(id, flags, nullptr, &path)) && path) out = FolderOf(path);
    ::CoTaskMemFree(path);
    return out;
}

} // namespace

std::string ExecutablePath() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = ::GetModuleFileNameW(nullptr, path.data(), DWORD(path.size()));
        if (n == 0) return {};
        if (n < path.size()) {
            path.resize(n);
            break;
        }
        path.resize(path.size() * 2); // a long path: try again with room for it
    }
    return Portable(path);
}

std::string ExecutableFolder() {
    const std::string file = ExecutablePath();
    const size_t slash = file.rfind('/');
    return slash == std::string::npos ? std::string() : file.substr(0, slash + 1);
}

// Named even while it does not exist (the log then says it cannot open its file).
std::string DesktopFolder() { return KnownFolder(FOLDERID_Desktop, KF_FLAG_DONT_VERIFY); }

std::string NoLocalAppDataMessage() {
    return "no local application data folder: Windows names none for this user, or the one it names (\"Local "
           "AppData\" under HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User "
           "Shell Folders, normally %USERPROFILE%\\AppData\\Local) cannot be made, so the profiles have no data folder";
}

std::string LocalAppDataFolder() { return KnownFolder(FOLDERID_LocalAppData, KF_FLAG_CREATE); }

std::string ConfigFolder() { return KnownFolder(FOLDERID_RoamingAppData, KF_FLAG_CREATE); }

// Windows keeps data that can be made again in the user's temporary folder
// (disk clean-up empties it).
std::string CacheFolder() {
    wchar_t buf[MAX_PATH + 1];
    const DWORD n = ::GetTempPathW(MAX_PATH + 1, buf);
    return n == 0 || n > MAX_PATH ? std::string() : FolderOf(std::wstring(buf, n));
}

bool PathExists(const std::string& path) {
    return !path.empty() && ::GetFileAttributesW(win32::WidePath(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

int CreateFolder(const std::string& path) {
    return ::CreateDirectoryW(win32::WidePath(path).c_str(), nullptr) ? 0 : win32::LastErrno();
}

} // namespace vorla
