// File names are UTF-8 text everywhere in the program; std::filesystem takes
// them through these two, so that on Windows they reach the system as UTF-16
// (a plain std::string would be read in the ANSI code page there).
#pragma once

#include <filesystem>
#include <string>

namespace vorla {

inline std::filesystem::path FsPath(const std::string& utf8) { return std::filesystem::u8path(utf8); }

inline std::string Utf8Path(const std::filesystem::path& path) { return path.u8string(); }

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
