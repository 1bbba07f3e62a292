// Reading files the program is handed (its own cfg.ini and text.xml, the
// state files, profile and macro files): only regular files are read, and
// opening one never waits. A folder, a FIFO or a device in a file's place is
// refused at once with a reason instead of blocking or aborting the program.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace vorla {

// Reads at most `maxBytes` from the start of the regular file at `path`
// (links are followed). Returns 0, or why it could not: a system error code
// (ENOENT, EACCES, EISDIR for a folder, ...) or kErrorNotRegularFile for a
// FIFO, socket or device (the codes are in base/FileIo.h). `out` holds the
// bytes read, and is empty on failure. `listedAsFile`: a folder listing has
// just given `path` as a regular file, so the look before opening (which
// keeps a device from being opened at all) is left out; the opened file is
// still checked.
int ReadRegularFile(const std::string& path, std::vector<uint8_t>& out, size_t maxBytes, bool listedAsFile = false);

// Whether `path` itself (a final link is not followed) exists.
bool PathEntryExists(const std::string& path);

// Whether this user may write to the existing file at `path` (by its mode
// and owner on Linux, by its read-only attribute on Windows).
bool UserMayWrite(const std::string& path);

// std::fopen for a UTF-8 path on every platform (on Windows the file name
// goes to the system in UTF-16). "wbx" makes a new file only: it fails with
// EEXIST when anything, also a link, has the name. Null with errno set.
std::FILE* OpenFile(const std::string& path, const char* mode);

} // namespace vorla
