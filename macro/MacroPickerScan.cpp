/*
 * Fills a tree model with a library folder's macros for picking one, without touching MacroList or
 * keeping any record. ScanInto lists each folder's visible entries sorted by ASCII
 * case-insensitive name, recurses into sub-folders as folder items when folders are enabled, and
 * adds each readable macro file as a leaf carrying its record id. One FolderVisits per
 * ScanMacrosForPicker call keeps a link loop from entering a folder twice.
 */
#include "macro/MacroPickerScan.h"

#include "base/Ascii.h"
#include "base/Path.h"

#include "macro/FolderVisits.h"
#include "macro/MacroFile.h"
#include "macro/MacroNames.h"
#include "platform/FolderList.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace vorla {

namespace {

// Names starting with '.' or '$' are never listed.
bool Hidden(const std::string& name) { return !name.empty() && (name[0] == '.' || name[0] == '$'); }

bool NameLess(const std::string& a, const std::string& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return AsciiLower(x) < AsciiLower(y);
    });
}

struct Entry {
    std::string name;
    bool folder;
};

std::vector<Entry> ListFolder(const std::string& folder) {
    std::vector<Entry> out;
    std::vector<FolderEntry> entries;
    int error = 0;
    // A folder that cannot be listed offers nothing.
    ListFolderEntries(folder, entries, error);
    for (FolderEntry& entry : entries)
        if (!Hidden(entry.name)) out.push_back(Entry{std::move(entry.name), entry.folder});
    std::sort(out.begin(), out.end(), [](const Entry& a, const Entry& b) { return NameLess(a.name, b.name); });
    return out;
}

void ScanInto(const std::string& folder, bool folders, TreeModel& tree, TreeItem parent, FolderVisits& visits,
              int depth) {
    if (!visits.Enter(folder)) return; // entered before (a link loop)
    for (const Entry& e : ListFolder(folder)) {
        const std::string path = folder + "/" + e.name;
        if (e.folder) {
            // A sub-folder is skipped when folders are off, when it was already visited, or when
            // it lies below the depth limit.
            if (!folders || !visits.CanEnter(path) || !FolderWithinLibrary(path, depth)) continue;
            // A folder's picture is NAME.png inside the folder itself; an error from exists counts
            // as no picture.
            const std::string picture = path + "/" + e.name + ".png";
            std::error_code ec;
            const TreeItem item = tree.InsertItem(parent, NodeKind::Folder, false,
                                                  fs::exists(FsPath(picture), ec) ? picture : std::string(), e.name, 0);
            if (item == kTreeNone) continue; // deeper than the tree takes
            ScanInto(path, folders, tree, item, visits, depth + 1);
            continue;
        }
        MacroRecord record{};
        int error = 0;
        // A file that fails to read is skipped silently.
        if (ReadMacroFile(path, kAnyMouseAction, record, error) != MacroFileResult::Ok) continue;
        tree.InsertItem(parent, NodeKind::Leaf, false, "", FileTitle(e.name), record.dwID);
    }
}

} // namespace

void ScanMacrosForPicker(const std::string& folder, bool folders, TreeModel& tree, TreeItem parent) {
    FolderVisits visits;
    // Under an existing item the depth starts at that item's tree depth plus one, so the limit
    // counts from the library's root.
    ScanInto(folder, folders, tree, parent, visits, parent == kTreeRoot ? 0 : tree.Depth(parent) + 1);
}

} // namespace vorla
