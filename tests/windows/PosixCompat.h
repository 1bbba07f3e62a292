// What the shared tests take from POSIX, for the Windows test build (where
// it is force-included): setenv and unsetenv. The fixtures that point the
// user's folders elsewhere through XDG_DESKTOP_DIR and XDG_DATA_HOME point
// the Windows known folders (Desktop, Local AppData) there with the same
// call; the tests run in a Wine prefix of their own. No Windows header
// here: its macros would rename the tests' own names.
#pragma once

#include <cstdlib>
#include <string>

namespace testsupport {
// Points the known folder that stands for `variable` (if any) at `value`.
void PointKnownFolder(const char* variable, const char* value);
std::string Utf8(const wchar_t* text);
} // namespace testsupport

inline int setenv(const char* name, const char* value, int overwrite) {
    if (!overwrite && std::getenv(name)) return 0;
    testsupport::PointKnownFolder(name, value);
    return _putenv_s(name, value) == 0 ? 0 : -1;
}

// A path's text as the tests pass it (std::filesystem::path::c_str() is
// UTF-16 on Windows).
inline int setenv(const char* name, const wchar_t* value, int overwrite) {
    return setenv(name, testsupport::Utf8(value).c_str(), overwrite);
}

inline int unsetenv(const char* name) { return _putenv_s(name, "") == 0 ? 0 : -1; }
