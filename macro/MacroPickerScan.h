// The macro picker's view of the library: every macro file under a library
// folder becomes a leaf (text = file name up to its last dot, data = the
// record's id), whatever mouse actions the macro plays. Sub-folders are
// entered, always all the way down, only when the library uses folders.
// Nothing is added to MacroList and no id is changed: the picker only looks.
#pragma once

#include "macro/TreeModel.h"

#include <string>

namespace vorla {

// Fills `tree` below `parent` from `folder` (no trailing slash). Entries are
// taken in name order (letters compared without case); hidden entries (".",
// "$") are left out, as the library leaves them out. A folder nested deeper
// than the tree takes is skipped with everything in it. Links to folders are
// followed, but no folder is entered twice (see FolderVisits).
void ScanMacrosForPicker(const std::string& folder, bool folders, TreeModel& tree, TreeItem parent = kTreeRoot);

} // namespace vorla
