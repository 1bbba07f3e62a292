// The Windows API for the platform layer's Windows files (and the HID access
// library): <windows.h> without the macros that would rename this program's
// own names (PostMessage, the WM_ constants of platform/Message.h), and the
// two conversions every call needs: UTF-8 <-> UTF-16 and a Windows error
// code -> the errno value the rest of the program reports.
#pragma once

// Before <windows.h>: with WIN32_LEAN_AND_MEAN it leaves out the old
// <winsock.h>, so <winsock2.h> may come before or after this header.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
// Headers that use the macros below come before they go.
#include <dbt.h>
#include <knownfolders.h>
#include <shlobj.h>

#undef PostMessage
#undef WM_USER
#undef WM_CLOSE
#undef WM_LBUTTONDBLCLK
#undef WM_RBUTTONUP

#include <cerrno>
#include <string>

namespace win32 {

// UTF-8 -> UTF-16; invalid sequences become U+FFFD.
inline std::wstring Wide(const std::string& text) {
    if (text.empty()) return {};
    const int n = ::MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0);
    std::wstring out(size_t(n > 0 ? n : 0), L'\0');
    if (n > 0) ::MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), out.data(), n);
    return out;
}

// UTF-16 -> UTF-8 (`units` < 0: up to the terminating NUL).
inline std::string Narrow(const wchar_t* text, int units = -1) {
    if (!text) return {};
    if (units < 0) units = int(::wcslen(text));
    if (units == 0) return {};
    const int n = ::WideCharToMultiByte(CP_UTF8, 0, text, units, nullptr, 0, nullptr, nullptr);
    std::string out(size_t(n > 0 ? n : 0), '\0');
    if (n > 0) ::WideCharToMultiByte(CP_UTF8, 0, text, units, out.data(), n, nullptr, nullptr);
    return out;
}

// A file's path as the system's file calls take it: UTF-16, and a path that
// may be too long for the old limit of 260 characters (MAX_PATH) in the
// extended-length form "\\?\C:\..." (or "\\?\UNC\server\..."), made
// absolute and with backslashes, which has no such limit. Shorter paths go
// as they are.
inline std::wstring WidePath(const std::string& path) {
    std::wstring wide = Wide(path);
    // CreateDirectoryW's own limit is MAX_PATH less room for an 8.3 name.
    constexpr size_t kLongFrom = MAX_PATH - 20;
    if (wide.size() < kLongFrom || wide.compare(0, 4, L"\\\\?\\") == 0)
        return wide;
    const DWORD need = ::GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
    if (need == 0) return wide;
    std::wstring full(need, L'\0');
    const DWORD n = ::GetFullPathNameW(wide.c_str(), need, full.data(), nullptr);
    if (n == 0 || n >= need) return wide;
    full.resize(n);
    for (wchar_t& c : full)
        if (c == L'/') c = L'\\';
    if (full.compare(0, 2, L"\\\\") == 0) return L"\\\\?\\UNC\\" + full.substr(2);
    return L"\\\\?\\" + full;
}

// The errno value for a Windows error code, so that messages read as on
// Linux ("No such file or directory", "Permission denied").
inline int ErrnoOf(DWORD error) {
    switch (error) {
    case ERROR_SUCCESS: return 0;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_PATHNAME:
    case ERROR_INVALID_NAME: return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_WRITE_PROTECT: return EACCES;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS: return EEXIST;
    case ERROR_DIRECTORY: return ENOTDIR;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY: return ENOMEM;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return ENOSPC;
    case ERROR_FILENAME_EXCED_RANGE: return ENAMETOOLONG;
    case ERROR_DEVICE_NOT_CONNECTED:
    case ERROR_DEV_NOT_EXIST:
    case ERROR_BAD_UNIT:
    case ERROR_NOT_READY: return ENODEV;
    case ERROR_BROKEN_PIPE:
    case ERROR_NO_DATA: return EPIPE;
    case ERROR_SEM_TIMEOUT:
    case WAIT_TIMEOUT: return ETIMEDOUT;
    case ERROR_INVALID_PARAMETER: return EINVAL;
    case ERROR_NOT_SUPPORTED: return ENOTSUP;
    default: return EIO;
    }
}

inline int LastErrno() { return ErrnoOf(::GetLastError()); }

// The parent of hidden message-only windows (HWND_MESSAGE, spelled here
// where HWND is the system's).
inline HWND MessageOnly() { return HWND_MESSAGE; }

// A handle that closes itself.
class Handle {
public:
    Handle() = default;
    explicit Handle(HANDLE h) : m_h(h == INVALID_HANDLE_VALUE ? nullptr : h) {}
    ~Handle() { Reset(); }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    Handle(Handle&& o) noexcept : m_h(o.m_h) { o.m_h = nullptr; }
    Handle& operator=(Handle&& o) noexcept {
        if (this != &o) {
            Reset();
            m_h = o.m_h;
            o.m_h = nullptr;
        }
        return *this;
    }
    void Reset() {
        if (m_h) ::CloseHandle(m_h);
        m_h = nullptr;
    }
    HANDLE Get() const { return m_h; }
    explicit operator bool() const { return m_h != nullptr; }

private:
    HANDLE m_h = nullptr;
};

// Opens an existing file for reading, sharing it with every other user of it.
inline HANDLE OpenForReading(const std::wstring& path) {
    return ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                         OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

// The errno value for an open of `path` that failed with `error`: a folder,
// which opens only with backup semantics, is EISDIR as on Linux.
inline int OpenErrno(const std::wstring& path, DWORD error) {
    if (error == ERROR_ACCESS_DENIED) {
        const DWORD attributes = ::GetFileAttributesW(path.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) return EISDIR;
    }
    return ErrnoOf(error);
}

// The waitable descriptors of platform/Wait.h are kernel handles. Windows
// keeps handle values within 32 bits (sign-extended), so they travel as int.
inline int DescriptorOf(HANDLE h) { return int(reinterpret_cast<intptr_t>(h)); }
inline HANDLE HandleOf(int descriptor) { return reinterpret_cast<HANDLE>(intptr_t(descriptor)); }

} // namespace win32
