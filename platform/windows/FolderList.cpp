// Listing a folder on Windows with FindFirstFileExW on the extended-length
// path, so that folders deeper than 260 characters list like any other (the
// C runtime's directory reader stops at that limit).
#include "platform/FolderList.h"

#include "platform/windows/Win32.h"

namespace vorla {

bool ListFolderEntries(const std::string& folder, std::vector<FolderEntry>& out, int& error) {
    out.clear();
    error = 0;
    std::string pattern = folder.empty() ? std::string(".") : folder;
    if (pattern.back() != '/' && pattern.back() != '\\') pattern += '/';
    WIN32_FIND_DATAW data{};
    HANDLE find = ::FindFirstFileExW(win32::WidePath(pattern + "*").c_str(), FindExInfoBasic, &data,
                                     FindExSearchNameMatch, nullptr, 0);
    if (find == INVALID_HANDLE_VALUE) {
        const DWORD e = ::GetLastError();
        // An empty folder still lists "." on a real disk; no match at all is
        // an empty listing.
        if (e == ERROR_FILE_NOT_FOUND || e == ERROR_NO_MORE_FILES) return true;
        error = win32::ErrnoOf(e);
        return false;
    }
    do {
        const std::string name = win32::Narrow(data.cFileName);
        if (name == "." || name == "..") continue;
        FolderEntry e;
        e.name = name;
        DWORD attributes = data.dwFileAttributes;
        e.link = (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
        if (e.link) { // what the link leads to
            const DWORD target = ::GetFileAttributesW(win32::WidePath(pattern + name).c_str());
            attributes = target == INVALID_FILE_ATTRIBUTES ? 0 : target;
            if (target == INVALID_FILE_ATTRIBUTES) {
                out.push_back(std::move(e));
                continue;
            }
        }
        e.folder = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        e.file = !e.folder && !(attributes & FILE_ATTRIBUTE_DEVICE);
        out.push_back(std::move(e));
    } while (::FindNextFileW(find, &data));
    const DWORD last = ::GetLastError();
    ::FindClose(find);
    if (last != ERROR_NO_MORE_FILES) {
        out.clear();
        error = win32::ErrnoOf(last);
        return false;
    }
    return true;
}

} // namespace vorla
