// Reading files on Windows: the name goes to the system in UTF-16; only a
// file on disk is read (GetFileType: a pipe, a console or a port is refused
// before any read, so no read can wait), a folder is EISDIR.
#include "platform/FileAccess.h"

#include "base/FileIo.h"
#include "platform/windows/Win32.h"

#include <algorithm>
#include <cstring>
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

namespace vorla {

namespace {

// A pipe's name (\\.\pipe\...) gives these instead of a file's attributes,
// and an open of a pipe that serves someone else fails with the second.
bool IsPipeError(DWORD error) { return error == ERROR_BAD_DEV_TYPE || error == ERROR_PIPE_BUSY; }

} // namespace

int ReadRegularFile(const std::string& path, std::vector<uint8_t>& out, size_t maxBytes, bool listedAsFile) {
    out.clear();
    if (path.empty()) return ENOENT;
    const std::wstring wide = win32::Wide(path);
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
    win32::Handle file(win32::OpenForReading(wide));
    if (!file) {
        const DWORD error = ::GetLastError();
        return IsPipeError(error) ? kErrorNotRegularFile : win32::OpenErrno(wide, error);
    }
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
            const int err = win32::LastErrno();
            out.clear();
            return err;
        }
        if (n == 0) break;
        got += n;
    }
    out.resize(got);
    return 0;
}

bool PathEntryExists(const std::string& path) {
    return !path.empty() && ::GetFileAttributesW(win32::Wide(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool UserMayWrite(const std::string& path) {
    const DWORD attributes = ::GetFileAttributesW(win32::Wide(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_READONLY);
}

std::FILE* OpenFile(const std::string& path, const char* mode) {
    const std::wstring wide = win32::Wide(path);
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
