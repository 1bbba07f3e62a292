// Reading files on Windows: the name goes to the system in UTF-16 (the
// extended-length form for long paths); only a file on disk is read
// (GetFileType: a pipe, a console or a port is refused before any read, so no
// read can wait), a folder is EISDIR. A file another program holds open
// without sharing it is waited for a moment and then reported as in use,
// never as a bad file.
#include "platform/FileAccess.h"

#include "platform/FileIo.h"
#include "platform/FileIdentity.h"
#include "platform/windows/Win32.h"

#include <algorithm>
#include <cstring>
#include <cwctype>
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

namespace vorla {

namespace {

// A pipe's name (\\.\pipe\...) gives these instead of a file's attributes,
// and an open of a pipe that serves someone else fails with the second.
bool IsPipeError(DWORD error) { return error == ERROR_BAD_DEV_TYPE || error == ERROR_PIPE_BUSY; }

// Another program has the file open and shares it with no one (or has a
// range of it locked): a moment later it usually has let go.
bool IsInUse(DWORD error) { return error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION; }

constexpr DWORD kInUseStepMs = 50;

// Runs `attempt` (a call that returns whether it worked, with the error in
// GetLastError) until it works, fails otherwise, or the file it waits for
// was held longer than kFileInUseWaitMs. Returns the last error (0 when it
// worked).
template <typename Attempt>
DWORD RetryWhileInUse(Attempt attempt) {
    for (DWORD waited = 0;; waited += kInUseStepMs) {
        if (attempt()) return 0;
        const DWORD error = ::GetLastError();
        if (!IsInUse(error) || waited >= DWORD(kFileInUseWaitMs)) return error;
        ::Sleep(kInUseStepMs);
    }
}

int ErrnoOfOpen(const std::wstring& path, DWORD error) {
    if (IsInUse(error)) return kErrorFileInUse;
    if (IsPipeError(error)) return kErrorNotRegularFile;
    return win32::OpenErrno(path, error);
}

} // namespace

int ReadRegularFile(const std::string& path, std::vector<uint8_t>& out, size_t maxBytes, bool listedAsFile) {
    out.clear();
    if (path.empty()) return ENOENT;
    const std::wstring wide = win32::WidePath(path);
    if (!listedAsFile) {
        const DWORD attributes = ::GetFileAttributesW(wide.c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES) {
            const DWORD error = ::GetLastError();
            if (IsPipeError(error)) return kErrorNotRegularFile;
            return win32::ErrnoOf(error);
        }
        if (attributes & FILE_ATTRIBUTE_DIRECTORY) return EISDIR;
        if (attributes & FILE_ATTRIBUTE_DEVICE) return kErrorNotRegularFile;
    }
    win32::Handle file;
    const DWORD openError = RetryWhileInUse([&] {
        file = win32::Handle(win32::OpenForReading(wide));
        return bool(file);
    });
    if (openError) return ErrnoOfOpen(wide, openError);
    if (::GetFileType(file.Get()) != FILE_TYPE_DISK) return kErrorNotRegularFile;
    BY_HANDLE_FILE_INFORMATION info{};
    if (!::GetFileInformationByHandle(file.Get(), &info)) return win32::LastErrno();
    if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return EISDIR;
    const uint64_t size = (uint64_t(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
    out.resize(size_t(std::min<uint64_t>(maxBytes, size + 1)));
    size_t got = 0;
    while (got < maxBytes) {
        if (got == out.size()) out.resize(std::min(maxBytes, out.size() * 2 + 4096));
        DWORD n = 0;
        const DWORD ask = DWORD(std::min<size_t>(out.size() - got, 1u << 30));
        if (!::ReadFile(file.Get(), out.data() + got, ask, &n, nullptr)) {
            const DWORD error = ::GetLastError();
            out.clear();
            return IsInUse(error) ? kErrorFileInUse : win32::ErrnoOf(error);
        }
        if (n == 0) break;
        got += n;
    }
    out.resize(got);
    return 0;
}

bool PathEntryExists(const std::string& path) {
    return !path.empty() && ::GetFileAttributesW(win32::WidePath(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool FileIsReadOnly(const std::string& path) {
    const DWORD attributes = ::GetFileAttributesW(win32::WidePath(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY);
}

int ReplaceWithFile(const std::string& from, const std::string& to) {
    const std::wstring source = win32::WidePath(from), target = win32::WidePath(to);
    // A target held open without FILE_SHARE_DELETE cannot be replaced; some
    // holders make the rename fail with "access denied" rather than a
    // sharing violation, so that is waited out as well (a read-only target
    // never comes here: the caller refuses it first).
    DWORD waited = 0;
    for (;;) {
        if (::MoveFileExW(source.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            return 0;
        const DWORD error = ::GetLastError();
        const bool held = IsInUse(error) || error == ERROR_ACCESS_DENIED;
        if (!held) return win32::ErrnoOf(error);
        if (waited >= DWORD(kFileInUseWaitMs)) return kErrorFileInUse;
        ::Sleep(kInUseStepMs);
        waited += kInUseStepMs;
    }
}

bool FileNamesEqual(const std::string& a, const std::string& b) {
    const std::wstring wa = win32::Wide(a), wb = win32::Wide(b);
    // The file system's own rule: ordinal, letter case folded by the
    // system's upper-case table, in every script.
    return ::CompareStringOrdinal(wa.c_str(), int(wa.size()), wb.c_str(), int(wb.size()), TRUE) == CSTR_EQUAL;
}

std::string UnstorableNameReason(const std::string& name) {
    const std::wstring wide = win32::Wide(name);
    if (wide.size() > 255) return "a file name on Windows holds at most 255 characters";
    for (wchar_t c : wide) {
        if (c < 0x20) return "Windows allows no control character in a file name";
        if (std::wcschr(L"<>:\"/\\|?*", c)) {
            const char shown[2] = {char(c), 0};
            return std::string("Windows allows no '") + shown + "' in a file name";
        }
    }
    if (!wide.empty() && (wide.back() == L'.' || wide.back() == L' '))
        return "Windows allows no file name that ends in a dot or a blank";
    // The device names, with any extension and blanks before it.
    std::wstring stem = wide.substr(0, wide.find(L'.'));
    while (!stem.empty() && stem.back() == L' ') stem.pop_back();
    for (wchar_t& c : stem) c = wchar_t(std::towupper(c));
    static const wchar_t* const kDevices[] = {L"CON", L"PRN", L"AUX", L"NUL", L"CONIN$", L"CONOUT$"};
    bool device = std::find_if(std::begin(kDevices), std::end(kDevices),
                               [&](const wchar_t* d) { return stem == d; }) != std::end(kDevices);
    if (stem.size() == 4 && (stem.compare(0, 3, L"COM") == 0 || stem.compare(0, 3, L"LPT") == 0) &&
        ((stem[3] >= L'1' && stem[3] <= L'9') || stem[3] == 0xB9 || stem[3] == 0xB2 || stem[3] == 0xB3))
        device = true;
    if (device)
        return "\"" + win32::Narrow(stem.c_str(), int(stem.size())) +
               "\" is the name of a device on Windows and cannot name a file";
    return {};
}

bool FileIdentity(const std::string& path, FileId& id) {
    // No access is asked for: a file another program holds is still known.
    win32::Handle file(::CreateFileW(win32::WidePath(path).c_str(), 0,
                                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                     FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!file) return false;
    BY_HANDLE_FILE_INFORMATION info{};
    if (!::GetFileInformationByHandle(file.Get(), &info)) return false;
    id = FileId{info.dwVolumeSerialNumber, (uint64_t(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
    return true;
}

std::FILE* OpenFile(const std::string& path, const char* mode) {
    const std::wstring wide = win32::WidePath(path);
    if (std::strchr(mode, 'x')) {
        // The C runtime's fopen has no "x": a new file through _wopen.
        const int fd = ::_wopen(wide.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT,
                                _S_IREAD | _S_IWRITE);
        if (fd < 0) return nullptr;
        std::FILE* f = ::_fdopen(fd, "wb");
        if (!f) ::_close(fd);
        return f;
    }
    return ::_wfopen(wide.c_str(), win32::Wide(mode).c_str());
}

} // namespace vorla
