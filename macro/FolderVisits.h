// Folders entered during one walk of a macro folder tree, by their identity
// on disk. Links to folders are followed, but a folder is never entered
// twice, whichever way it is reached: a link to a parent folder (`ln -s .
// loop`) or two folders linking to each other would otherwise make a walk
// endless, and two links to one folder would list its macros twice.
#pragma once

#include "platform/FileIdentity.h"

#include <set>
#include <string>
#include <utility>

namespace vorla {

class FolderVisits {
public:
    // True the first time `folder` (any spelling, through any links) is
    // entered; false when it was entered before or cannot be looked at.
    bool Enter(const std::string& folder) {
        FileId id;
        return FileIdentity(folder, id) && m_seen.insert({id.volume, id.index}).second;
    }
    // Whether Enter would let the folder in (it changes nothing).
    bool CanEnter(const std::string& folder) const {
        FileId id;
        return FileIdentity(folder, id) && m_seen.count({id.volume, id.index}) == 0;
    }

private:
    std::set<std::pair<uint64_t, uint64_t>> m_seen;
};

} // namespace vorla
