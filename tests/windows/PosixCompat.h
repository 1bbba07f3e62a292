// What the shared tests take from POSIX and the Windows C runtime names
// otherwise; force-included into the Windows test build only.
#pragma once

#include <cerrno>
#include <cstdlib>
#include <string>

inline int setenv(const char* name, const char* value, int overwrite) {
    if (!overwrite && std::getenv(name)) return 0;
    return _putenv_s(name, value) == 0 ? 0 : -1;
}

// A path's text as the tests pass it (std::filesystem::path::c_str() is
// UTF-16 on Windows).
inline int setenv(const char* name, const wchar_t* value, int overwrite) {
    std::wstring wide(value);
    return setenv(name, std::string(wide.begin(), wide.end()).c_str(), overwrite);
}

inline int unsetenv(const char* name) { return _putenv_s(name, "") == 0 ? 0 : -1; }
