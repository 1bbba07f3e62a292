// The entries of one folder, as the program lists its macro library and the
// files beside a state file: names in UTF-8, whatever the path's length (on
// Windows a folder deeper than the old 260-character limit lists as any
// other).
#pragma once

#include <string>
#include <vector>

namespace vorla {

struct FolderEntry {
    std::string name;   // one level, no separator
    bool folder = false; // a folder, also through a link
    bool file = false;   // a regular file, also through a link
    bool link = false;   // the entry itself is a symbolic link (or, on Windows, a reparse point)
};

// The entries of `folder` but "." and "..", in the order the system gives
// them. False with the system error code in `error` when the folder cannot be
// listed (then `out` is empty).
bool ListFolderEntries(const std::string& folder, std::vector<FolderEntry>& out, int& error);

} // namespace vorla
