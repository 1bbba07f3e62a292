/*
 * Decides whether an export may write to a path. It returns the reason in words when it may not,
 * and an empty string when it may.
 */
#include "macro/ExportTarget.h"

#include "base/Path.h"
#include "platform/FileAccess.h"
#include "platform/FileIdentity.h"

#include <filesystem>
#include <system_error>

namespace vorla {

std::string RefuseExportTarget(const std::string& target, const std::string& dataFolder, bool replace) {
    namespace fs = std::filesystem;
    if (target.empty()) return "no file name given";
    // By the file system's identity, not the spelling: on Windows "D/PRO.DCT"
    // or a \\?\ path is pro.dct as well.
    for (const char* state : {"pro.dct", "curid.dct", "mac.dct"}) {
        if (SameFileEntry(target, dataFolder + state))
            return target + " is the data folder's " + state + "; it is never written over";
    }
    // symlink_status looks at the entry itself, so a link is seen as a link here. A path that
    // cannot be looked at counts as a new file.
    std::error_code ec;
    const fs::path path = FsPath(target);
    const fs::file_status entry = fs::symlink_status(path, ec);
    if (ec || !fs::exists(entry)) return {}; // a new file
    std::error_code fec;
    const fs::file_status followed = fs::status(path, fec);
    // For a link, what it points to is judged. When that cannot be read, the link entry itself is
    // judged.
    const fs::file_status st = fs::is_symlink(entry) && !fec ? followed : entry;
    if (fs::is_directory(st)) return target + " is a folder";
    if (!fs::is_regular_file(st) && !fs::is_symlink(st)) return target + " is not a regular file";
    if (!replace) return target + " exists; add --force to replace it";
    // Only a regular file is checked for read-only. A link passes this step as it stands.
    if (fs::is_regular_file(st) && FileIsReadOnly(target)) return target + " is read-only";
    return {};
}

} // namespace vorla
