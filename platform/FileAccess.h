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
// FIFO, socket or device (the codes are in platform/FileIo.h). `out` holds the
// bytes read, and is empty on failure. `listedAsFile`: a folder listing has
// just given `path` as a regular file, so the look before opening (which
// keeps a device from being opened at all) is left out; the opened file is
// still checked.
int ReadRegularFile(const std::string& path, std::vector<uint8_t>& out, size_t maxBytes, bool listedAsFile = false);

// Whether `path` itself (a final link is not followed) exists.
bool PathEntryExists(const std::string& path);

// Whether the existing file at `path` is marked read-only: on Linux by its
// mode (no write bit at all, which counts even for root) or because this user
// may not write it; on Windows by its read-only attribute. A save never
// replaces such a file: the mark is the user's, and replacing the file would
// drop it.
bool FileIsReadOnly(const std::string& path);

// How long a file that another program holds open without sharing it (a
// virus scanner, a backup or an indexing tool does this for a moment on
// Windows) is waited for before the read or write fails with
// kErrorFileInUse. Linux has no such holds.
constexpr int kFileInUseWaitMs = 2000;

// Renames `from` over `to` in one step (`to` then has `from`'s content and
// `from` is gone); 0, or why not (a system error code, kErrorFileInUse).
int ReplaceWithFile(const std::string& from, const std::string& to);

// Whether `a` and `b` name one entry of the file system, by its identity
// (device and inode; on Windows the volume and file index), whatever their
// spelling: letter case, "..", links, short names or the "\\?\" form. A
// path that does not exist yet is the same as another when their folders
// are one and their last names are one by FileNamesEqual.
bool SameFileEntry(const std::string& a, const std::string& b);

// Whether two names in one folder name the same entry, by the file system's
// rule: on Windows letter case does not count, in every script (the
// system's own case table: "\xC3\x84pfel" is "\xC3\xA4pfel"); on Linux only
// the same bytes are one name.
bool FileNamesEqual(const std::string& a, const std::string& b);

// Why the file system cannot store a file or folder named `name` (one level,
// no separator), in words; "" when it can. Windows refuses its device names
// (CON, PRN, AUX, NUL, COM1 to COM9, LPT1 to LPT9, also with an extension),
// the characters < > : " | ? * and a name ending in a dot or a blank; both
// systems refuse names longer than 255 units of their own.
std::string UnstorableNameReason(const std::string& name);

// std::fopen for a UTF-8 path on every platform (on Windows the file name
// goes to the system in UTF-16). "wbx" makes a new file only: it fails with
// EEXIST when anything, also a link, has the name. Null with errno set.
std::FILE* OpenFile(const std::string& path, const char* mode);

} // namespace vorla
