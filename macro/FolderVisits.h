// Folders entered during one walk of a macro folder tree, by their real
// path. Links to folders are followed, but a folder is never entered twice,
// whichever way it is reached: a link to a parent folder (`ln -s . loop`) or
// two folders linking to each other would otherwise make a walk endless, and
// two links to one folder would list its macros twice.
#pragma once

#include "base/Path.h"

#include <filesystem>
#include <set>
#include <string>
#include <system_error>

namespace vorla {

class FolderVisits {
public:
    // True the first time `folder` (any spelling, through any links) is
    // entered; false when it was entered before or cannot be resolved.
    bool Enter(const std::string& folder) {
        const std::string real = RealPath(folder);
        return !real.empty() && m_seen.insert(real).second;
    }
    // Whether Enter would let the folder in (it changes nothing).
    bool CanEnter(const std::string& folder) const {
        const std::string real = RealPath(folder);
        return !real.empty() && m_seen.count(real) == 0;
    }

private:
    static std::string RealPath(const std::string& folder) {
        std::error_code ec;
        const std::filesystem::path real = std::filesystem::canonical(FsPath(folder), ec);
        return ec ? std::string() : Utf8Path(real);
    }
    std::set<std::string> m_seen;
};

} // namespace vorla
