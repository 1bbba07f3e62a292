#include "platform/FileAccess.h"
#include "platform/FileIdentity.h"

#include "base/Path.h"

#include <filesystem>

namespace vorla {

bool SameFileEntry(const std::string& a, const std::string& b) {
    FileId idA, idB;
    const bool hasA = FileIdentity(a, idA), hasB = FileIdentity(b, idB);
    if (hasA || hasB) return hasA && hasB && idA == idB;
    // Neither exists yet: one entry when it would be made in one folder under
    // one name.
    const std::filesystem::path pathA = FsPath(a), pathB = FsPath(b);
    const std::string folderA = pathA.has_parent_path() ? Utf8Path(pathA.parent_path()) : ".";
    const std::string folderB = pathB.has_parent_path() ? Utf8Path(pathB.parent_path()) : ".";
    return FileIdentity(folderA, idA) && FileIdentity(folderB, idB) && idA == idB &&
           FileNamesEqual(Utf8Path(pathA.filename()), Utf8Path(pathB.filename()));
}

} // namespace vorla
