// The identity of a file system entry, whatever path spells it: what
// SameFileEntry (platform/FileAccess.h) compares. Each platform gives it.
#pragma once

#include <cstdint>
#include <string>

namespace vorla {

struct FileId {
    uint64_t volume = 0; // the device, or the volume's serial number
    uint64_t index = 0;  // the inode, or the file index on that volume
    bool operator==(const FileId& o) const { return volume == o.volume && index == o.index; }
};

// The identity of the entry at `path` (links followed); false when there is
// none to be had (nothing there, no access to look).
bool FileIdentity(const std::string& path, FileId& id);

} // namespace vorla
