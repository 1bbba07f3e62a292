// File names are UTF-8 text everywhere in the program; std::filesystem takes
// them through these two, so that on Windows they reach the system as UTF-16
// (a plain std::string would be read in the ANSI code page there).
#pragma once

#include <filesystem>
#include <string>

namespace vorla {

// Where paths use '\' (Windows), one of 240 characters or more is given in
// the extended-length form \\?\C:\... (\\?\UNC\server\... for a share),
// absolute and with backslashes, which the system takes past its old limit
// of 260 characters; Utf8Path gives such a path back in the program's own
// form ('/' between levels, no prefix).
constexpr size_t kExtendedLengthFrom = 240;
constexpr bool kBackslashPaths = std::filesystem::path::preferred_separator == '\\';

inline std::filesystem::path FsPath(const std::string& utf8) {
    if (!kBackslashPaths || utf8.size() < kExtendedLengthFrom || utf8.compare(0, 4, "\\\\?\\") == 0)
        return std::filesystem::u8path(utf8);
    std::error_code ec;
    std::string full = std::filesystem::absolute(std::filesystem::u8path(utf8), ec).lexically_normal().u8string();
    if (ec) return std::filesystem::u8path(utf8);
    for (char& c : full)
        if (c == '/') c = '\\';
    full = full.compare(0, 2, "\\\\") == 0 ? "\\\\?\\UNC\\" + full.substr(2) : "\\\\?\\" + full;
    return std::filesystem::u8path(full);
}

inline std::string Utf8Path(const std::filesystem::path& path) {
    std::string text = path.u8string();
    if (!kBackslashPaths || text.compare(0, 4, "\\\\?\\") != 0) return text;
    text = text.compare(4, 4, "UNC\\") == 0 ? "//" + text.substr(8) : text.substr(4);
    for (char& c : text)
        if (c == '\\') c = '/';
    return text;
}

// What separates the levels of a path: '/', and on Windows '\\' as well
// (paths the user types or a file chooser gives), for find_last_of and
// find_first_of.
constexpr const char* kPathSeparators = std::filesystem::path::preferred_separator == '\\' ? "/\\" : "/";

// A folder's path without its trailing '/'s (the root stays "/").
inline std::string WithoutTrailingSlash(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

} // namespace vorla
