// Where an export (a profile file, a macro) may write: never over the data
// folder's state files, whatever path or link names them, nor a folder, a
// device or a read-only file; an existing file only when the user chose to
// replace it. The window's exports and vorlactl's ask the same.
#pragma once

#include <string>

namespace vorla {

// Why nothing may be written to `target` ("" when it may): the state files
// of `dataFolder` (pro.dct, curid.dct, mac.dct, by the file's identity)
// never; a folder, a device or a read-only file never; an existing file
// only with `replace`.
std::string RefuseExportTarget(const std::string& target, const std::string& dataFolder, bool replace);

} // namespace vorla
