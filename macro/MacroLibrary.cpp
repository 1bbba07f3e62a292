/*
 * Keeps the library of .mck files under the data folder's Mac folder as a TreeModel. Each leaf
 * item holds a macro id backed by a record in MacroList. ScanFolder walks the folders, guarded by
 * FolderVisits, for FillTree, PrepareMacroList, Rename and ImportFolder. Records read while
 * filling the tree can be kept in m_scanned and taken over by the list scan, so each file is read
 * once. Every write goes through FlushDirtyMacro, which finds an item's file with
 * TreeItemToFilePath. Name checks look at both the tree and the disk, and imports hold the data
 * folder lock while they check and write.
 */
#include "macro/MacroLibrary.h"

#include "app/DataFolderLock.h"
#include "app/Log.h"
#include "app/TextTable.h"
#include "base/Ascii.h"
#include "platform/FileIo.h"
#include "base/Path.h"
#include "base/Utf.h"
#include "macro/ExportTarget.h"
#include "macro/FolderVisits.h"
#include "macro/MacroCodec.h"
#include "macro/MacroFile.h"
#include "macro/MacroList.h"
#include "macro/MacroNames.h"
#include "platform/FolderList.h"
#include "platform/UserDialogs.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace vorla {

namespace {

constexpr const char* kMckFilter = "mck(*.mck)|*.mck|";

// Entries whose names start with '.' or '$' are passed over by ScanFolder; such folders are also
// skipped by CopyTree and RemoveFolder.
bool Hidden(const std::string& name) { return !name.empty() && (name[0] == '.' || name[0] == '$'); }

// Formats one unsigned value into a 160-byte buffer. snprintf cuts off any longer text.
std::string Format(const char* fmt, unsigned a) {
    char buf[160];
    std::snprintf(buf, sizeof buf, fmt, a);
    return buf;
}

// fs::exists without exceptions: a path through a link loop or a folder
// without access simply does not exist here.
bool Exists(const std::string& path) {
    std::error_code ec;
    return fs::exists(FsPath(path), ec);
}

// The entries of a folder; empty when it cannot be listed. A folder that
// changes while it is read ends the listing instead of throwing.
std::vector<FolderEntry> ListFolder(const std::string& folder) {
    std::vector<FolderEntry> out;
    int error = 0;
    ListFolderEntries(folder, out, error);
    return out;
}

// Returns the lowercased text after the last dot: "A.MCK" gives "mck". With no dot, or a trailing
// dot, the result is empty.
std::string LowerExt(const std::string& name) {
    const auto dot = name.rfind('.');
    if (dot == std::string::npos) return {};
    return AsciiLower(name.substr(dot + 1));
}

// Copies without replacing an existing target; creates missing folders once.
bool MyCopyFile(const std::string& src, const std::string& dst, int& error) {
    std::error_code ec;
    // copy_options::none makes an existing target an error (file_exists). CopyTree expects this
    // and passes over it.
    fs::copy_file(FsPath(src), FsPath(dst), fs::copy_options::none, ec);
    // The copy is retried only when the source exists, because then the missing piece must be the
    // target's folder.
    if (ec && ec == std::errc::no_such_file_or_directory && Exists(src)) {
        MakeSureFolderExist(dst);
        ec.clear();
        fs::copy_file(FsPath(src), FsPath(dst), fs::copy_options::none, ec);
    }
    error = ec.value();
    if (ec) LogPrint("MyCopyFile: %s, error=0x%x", src.c_str(), unsigned(error));
    return !ec;
}

} // namespace

// Gives, for example, "cannot write <path>: <error text>".
std::string LibraryFileFailure::Text() const {
    return "cannot " + action + " " + path + ": " + FileErrorText(error);
}

MacroLibrary::MacroLibrary(const std::string& dataFolder, LibraryOptions options)
    : m_dataFolder(dataFolder), m_root(dataFolder + "Mac"), m_options(options) {}

// The lock goes back through `lock`, so the caller holds it until the end of its scope. On
// refusal, the reason stays in m_refusal and is shown to the user.
bool MacroLibrary::LockNames(std::unique_ptr<DataFolderLock>& lock) {
    lock = std::make_unique<DataFolderLock>(m_dataFolder);
    if (lock->Held()) return true;
    m_refusal = lock->Failure();
    Dialogs().Message(m_owner, m_refusal);
    return false;
}

void MacroLibrary::NoteFailure(const char* action, const std::string& path, int error) {
    m_failure = LibraryFileFailure{action, path, error};
}

bool MacroLibrary::IsFolder(TreeItem item) const {
    const TreeNode* n = m_tree.Node(item);
    return n && n->leafOrFolder == NodeKind::Folder;
}

// Returns null for a folder, for an unknown item, or for an id that MacroList does not hold.
MacroRecord* MacroLibrary::RecordOf(TreeItem item) const {
    const TreeNode* n = m_tree.Node(item);
    if (!n || n->leafOrFolder != NodeKind::Leaf) return nullptr;
    return MacroList().FindById(n->data);
}

// A folder's picture lives inside that folder and carries its name. Parent "P" with name "A" gives
// "P/A/A.png".
std::string MacroLibrary::PicturePath(const std::string& parentFolder, const std::string& name) const {
    return parentFolder + "/" + name + "/" + name + ".png";
}

// Every walk needs one FolderVisits. A call without one makes a fresh one and repeats itself with
// it, so nested calls share it.
bool MacroLibrary::ScanFolder(const std::string& folder, bool recurse, const ScanContext& ctx) {
    if (!ctx.visits) {
        FolderVisits visits;
        ScanContext outer = ctx;
        outer.visits = &visits;
        return ScanFolder(folder, recurse, outer);
    }
    if (!ctx.visits->Enter(folder)) return true; // entered before (a link loop) or gone
    // A folder that cannot be listed counts as scanned.
    for (const FolderEntry& entry : ListFolder(folder)) {
        const std::string& name = entry.name;
        if (Hidden(name)) continue;
        if (entry.folder) {
            // Subfolders are entered only with the folders option on and recursion asked for.
            if (!ctx.folders || !recurse) continue;
            const std::string sub = folder + "/" + name;
            // Checked before an item is made, so a loop leaves no empty folder item.
            if (!ctx.visits->CanEnter(sub)) continue;
            // The list, the tree and the picker leave out the same folders.
            if (!FolderWithinLibrary(sub, ctx.depth)) continue;
            ScanContext inner = ctx;
            inner.depth = ctx.depth + 1;
            if (ctx.tree) {
                const std::string picture = PicturePath(folder, name);
                // The folder item is made before the descent, so the scan puts its macros under it
                // as ctx.parent.
                inner.parent = ctx.tree->InsertItem(ctx.parent, NodeKind::Folder, false,
                                                    Exists(picture) ? picture : std::string(), name, 0);
                // A folder item refused by the tree skips the whole subfolder, including any of
                // its macros destined for the list.
                if (inner.parent == kTreeNone) continue; // deeper than the tree takes
            }
            if (!ScanFolder(sub, true, inner)) return false;
            continue;
        }
        const std::string path = folder + "/" + name;
        // The tree scan left a record for this path in m_scanned, so it is taken over and the file
        // is not read again.
        std::unique_ptr<MacroRecord> record = ctx.reuseRecords ? TakeScanned(path) : nullptr;
        if (!record) {
            record = std::make_unique<MacroRecord>();
            int error = 0;
            // A file that cannot be opened, is not a macro, or holds unsupported keys is passed
            // over without a message. entry.file passes on what the listing already knows about
            // the entry's type.
            if (ReadMacroFile(path, m_options.msKeyMask, *record, error, entry.file) != MacroFileResult::Ok) continue;
        }
        // Imported copies get fresh ids so they cannot clash with macros already listed. The dirty
        // bit makes the next flush write the new id into the file.
        if (ctx.newIds) {
            record->dwID = MakeNewMacroId();
            record->dwDirty |= kMacroDirtyRepeat;
        }
        const uint32_t id = record->dwID;
        // Each record is held once: by the list, or until the list takes it.
        if (ctx.addToList && ctx.listInto) ctx.listInto->push_back(std::move(record));
        else if (ctx.addToList) MacroList().Add(std::move(record));
        else if (ctx.keepRecords) m_scanned.emplace(path, std::move(record));
        // The leaf shows the file name without its extension and holds the record's id.
        if (ctx.tree) ctx.tree->InsertItem(ctx.parent, NodeKind::Leaf, false, "", FileTitle(name), id);
    }
    return true;
}

// Uses the list that PrepareMacroList made (for example in ReadLibraryAhead), or scans now. Once
// m_listLoaded is set, FillTree no longer keeps records in m_scanned.
void MacroLibrary::LoadMacroList() {
    if (!m_listPrepared) PrepareMacroList();
    for (std::unique_ptr<MacroRecord>& record : m_prepared) MacroList().Add(std::move(record));
    m_prepared.clear();
    m_scanned.clear();
    m_listPrepared = false;
    m_listLoaded = true;
}

// Records are collected in m_prepared rather than MacroList, so this can run on a library that is
// not yet in use. Reuse is switched on only when FillTree kept records.
void MacroLibrary::PrepareMacroList() {
    m_prepared.clear();
    ScanContext ctx;
    ctx.folders = m_options.folders;
    ctx.addToList = true;
    ctx.listInto = &m_prepared;
    ctx.reuseRecords = !m_scanned.empty();
    ScanFolder(m_root, true, ctx);
    m_scanned.clear();
    m_listPrepared = true;
}

// Builds a whole library on another thread and hands it over through the future. FillTree runs
// first: with the list not yet loaded it keeps its records, which PrepareMacroList then takes
// over, so each file is read once.
std::future<std::unique_ptr<MacroLibrary>> ReadLibraryAhead(const std::string& dataFolder, LibraryOptions options) {
    return std::async(std::launch::async, [dataFolder, options] {
        auto library = std::make_unique<MacroLibrary>(dataFolder, options);
        library->FillTree();
        library->PrepareMacroList();
        return library;
    });
}

void MacroLibrary::FillTree() {
    // A control showing the tree redraws once, when it is filled.
    TreeModel::ChangeBatch batch(m_tree);
    m_tree.DeleteAll();
    m_scanned.clear();
    ScanContext ctx;
    ctx.tree = &m_tree;
    ctx.folders = m_options.folders;
    // Records are kept only while the list is not loaded. Afterwards MacroList already holds them,
    // and the records read here are dropped.
    ctx.keepRecords = !m_listLoaded;
    ScanFolder(m_root, true, ctx);
    m_treeFilled = true;
}

// Each record can be taken only once. The entry is erased, so a second call for the same path
// returns null.
std::unique_ptr<MacroRecord> MacroLibrary::TakeScanned(const std::string& path) {
    const auto it = m_scanned.find(path);
    if (it == m_scanned.end()) return nullptr;
    std::unique_ptr<MacroRecord> record = std::move(it->second);
    m_scanned.erase(it);
    return record;
}

std::string MacroLibrary::FolderPath(TreeItem folder) const {
    if (folder == kTreeRoot || folder == kTreeNone) return m_root;
    std::string path;
    TreeItemToFilePath(folder, path);
    return path;
}

// Climbs the parents, at most 20 levels, then builds the path from the root down. A leaf, or an
// item without a node, gets ".mck": macro "m" in folder "A" gives m_root + "/A/m.mck".
bool MacroLibrary::TreeItemToFilePath(TreeItem item, std::string& path) const {
    if (item == kTreeNone || item == kTreeRoot || !m_tree.Exists(item)) return false;
    std::vector<TreeItem> chain;
    for (TreeItem i = item; i != kTreeRoot && i != kTreeNone && chain.size() < 20; i = m_tree.Parent(i))
        chain.push_back(i);
    path = m_root;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const TreeNode* n = m_tree.Node(*it);
        path += "/" + m_tree.ItemText(*it);
        if (!n || n->leafOrFolder == NodeKind::Leaf) path += ".mck";
    }
    return true;
}

bool MacroLibrary::FlushDirtyMacro(TreeItem item) {
    const TreeNode* node = m_tree.Node(item);
    if (!node) {
        LogPrint("Flush_Dirty_Macro: pItem=0x%0x(%s) error", unsigned(item), m_tree.ItemText(item).c_str());
        return false;
    }
    // A folder has nothing to write and counts as flushed.
    if (node->leafOrFolder != NodeKind::Leaf) return true;
    std::string path;
    if (!TreeItemToFilePath(item, path)) {
        LogPrint("Flush_Dirty_Macro: TreeItem_To_FilePath failed");
        return false;
    }
    MacroRecord* record = MacroList().FindById(node->data);
    // A record is written only when its event or repeat change bit is set. A missing record counts
    // as nothing to write.
    if (!record || !(record->dwDirty & (kMacroDirtyEvents | kMacroDirtyRepeat))) return true;
    int error = 0;
    if (WriteMacroFile(path, *record, error)) return true;
    LogPrint("Flush_Dirty_Macro: WriteFile err=0x%x, %s", unsigned(error), path.c_str());
    // A failed write is recorded by NoteFailure as a "write" failure on that path.
    NoteFailure("write", path, error);
    return false;
}

// A name is taken when a tree child has it, or when the folder on disk holds an entry called
// "name" or "name.mck". Files and folders that the tree does not list therefore block it too.
bool MacroLibrary::NameTakenUnder(TreeItem parent, const std::string& name) const {
    for (TreeItem child : m_tree.Children(parent))
        if (SameName(m_tree.ItemText(child), name)) return true;
    for (const FolderEntry& entry : ListFolder(FolderPath(parent))) {
        const std::string& file = entry.name;
        if (SameName(file, name) || SameName(file, name + ".mck")) return true;
    }
    return false;
}

// The record's stored name is made file-safe, then cut by Utf8Left to 39.
std::string MacroLibrary::AddedName(const MacroRecord& record) {
    // A name from a file may hold anything: it must stay a plain file name.
    return Utf8Left(SafeFileName(MacroName(record)), 39);
}

bool MacroLibrary::NameUsable(const MacroRecord& record) {
    const std::string why = MacroNameProblem(AddedName(record));
    if (why.empty()) return true;
    m_refusal = why;
    const std::string& text = Text("tc_name_unusable");
    // The localized text, or a fixed English sentence when the text is empty, is followed by the
    // reason on a second line.
    Dialogs().Message(m_owner, (text.empty() ? "This name cannot be used for a file on this system." : text) + "\n" + why);
    return false;
}

// Adds a copy of the record at the root. A taken name gets " (2)", " (3)" and so on, with the base
// cut so the whole stays within 39: suffix " (2)" leaves 35 for the base. The copy is marked
// changed and written to disk at once.
MacroRecord* MacroLibrary::AddMacro(const MacroRecord& record) {
    if (record.dwMagicNumber != MacroMagic) {
        LogPrint("Add_Macro: FAILED, dwMagicNumber=0x%x", record.dwMagicNumber);
        return nullptr;
    }
    MacroRecord copy = record;
    if (!NameUsable(record)) return nullptr;
    const std::string base = AddedName(record);
    std::string name = base;
    for (int n = 2; NameTakenUnder(kTreeRoot, name); ++n) {
        const std::string suffix = " (" + std::to_string(n) + ")";
        name = Utf8Left(base, 39 - suffix.size()) + suffix;
        // After every number up to 9999 is tried, the add is refused with a message.
        if (n > 9999) {
            Dialogs().Message(m_owner, Text("tc_macro_msg8") + ":  " + base);
            return nullptr;
        }
    }
    SetMacroName(copy, name);
    copy.Macro_Buffer_ID = 0;
    copy.dwDirty = kMacroDirtyEvents | kMacroDirtyRepeat;
    const TreeItem item = m_tree.InsertItem(kTreeRoot, NodeKind::Leaf, false, "", name, copy.dwID);
    // When the tree refuses the item, nothing enters MacroList or reaches disk.
    if (item == kTreeNone) return nullptr;
    MacroRecord* stored = MacroList().Add(copy);
    FlushDirtyMacro(item);
    return stored;
}

// Reverses AddMacro. Only root children are searched, because AddMacro puts macros there. The
// record leaves MacroList even when no item matches.
void MacroLibrary::TakeBackAdded(uint32_t id) {
    for (TreeItem child : m_tree.Children(kTreeRoot)) {
        const TreeNode* node = m_tree.Node(child);
        if (!node || node->leafOrFolder != NodeKind::Leaf || node->data != id) continue;
        std::string path;
        if (TreeItemToFilePath(child, path)) {
            std::error_code ec;
            fs::remove(FsPath(path), ec);
        }
        m_tree.DeleteItem(child);
        break;
    }
    MacroList().RemoveById(id);
}

// Picks the menu set from three cases: nothing hit, a folder hit, or a macro hit. With nothing
// hit, it also depends on whether folders are on.
uint32_t MacroLibrary::MenuSetFor(TreeItem hit) const {
    if (hit == kTreeNone) return m_options.folders ? 0x313 : 0x11;
    return IsFolder(hit) ? 0x337 : 0x2C;
}

void MacroLibrary::NewMacro() {
    if (MacroList().Count() >= kMacroListMax) {
        Dialogs().Message(m_owner, "The number of macro is up to the maximum");
        return;
    }
    const TreeItem sel = m_tree.Selected();
    TreeItem parent = kTreeRoot;
    if (sel != kTreeNone) {
        // With a macro selected, no new macro is made. A new macro goes only under a folder or the
        // root.
        if (!IsFolder(sel)) return;
        parent = sel;
    }
    std::string name;
    if (!Dialogs().Input(m_owner, Text("tc_macro_msg11"), name)) return;
    switch (CheckMacroName(name)) {
    case NameCheck::Empty: return;
    case NameCheck::Invalid: Dialogs().Message(m_owner, "Invalid file name."); return;
    case NameCheck::Ok: break;
    }
    if (NameTakenUnder(parent, name)) {
        Dialogs().Message(m_owner, Text("tc_macro_msg8"));
        return;
    }
    m_hooks->ClearEventList();
    // The new macro exists only in the list and the tree. The change bits and the Save button
    // leave writing it to Save.
    MacroRecord* record = MacroList().Add(NewMacroRecord(name));
    m_tree.InsertItem(parent, NodeKind::Leaf, true, "", name, record->dwID);
    m_hooks->ShowMacro(*record, false);
    record->dwDirty |= kMacroDirtyEvents | kMacroDirtyRepeat;
    m_hooks->ShowSaveButton(true);
}

void MacroLibrary::NewFolder() {
    std::string name;
    if (!Dialogs().Input(m_owner, Text("tc_macro_msg13"), name) || name.empty()) return;
    switch (CheckMacroName(name)) {
    case NameCheck::Empty: return;
    case NameCheck::Invalid: Dialogs().Message(m_owner, "Invalid file name."); return;
    case NameCheck::Ok: break;
    }
    const TreeItem sel = m_tree.Selected();
    // The selection is the parent whatever it is. The tree's own rules decide whether that parent
    // is allowed.
    const TreeItem parent = sel == kTreeNone ? kTreeRoot : sel;
    if (NameTakenUnder(parent, name)) {
        Dialogs().Message(m_owner, Text("tc_macro_msg8"));
        return;
    }
    // The tree refuses a folder under a macro or too deep; nothing is made on
    // disk until the first macro in it is written.
    m_tree.InsertItem(parent, NodeKind::Folder, true, "", name, 0);
}

// DeleteItem returns the nodes it removed. The record of each leaf among them leaves MacroList
// too.
void MacroLibrary::RemoveTreeItems(TreeItem item) {
    for (const TreeNode& n : m_tree.DeleteItem(item))
        if (n.leafOrFolder == NodeKind::Leaf) MacroList().RemoveById(n.data);
}

void MacroLibrary::Rename() {
    const TreeItem item = m_tree.Selected();
    if (item == kTreeNone) return;
    const bool folder = IsFolder(item);
    std::string name;
    if (!Dialogs().Input(m_owner, Text(folder ? "tc_macro_msg13" : "tc_macro_msg11"), name)) return;
    switch (CheckMacroName(name)) {
    case NameCheck::Empty: return;
    case NameCheck::Invalid: Dialogs().Message(m_owner, "Invalid file name."); return;
    case NameCheck::Ok: break;
    }
    const TreeItem parent = m_tree.Parent(item);
    if (NameTakenUnder(parent, name)) { // the item itself counts too
        Dialogs().Message(m_owner, Text("tc_macro_msg8"));
        return;
    }
    std::string path;
    if (!TreeItemToFilePath(item, path)) {
        Dialogs().Message(m_owner, "Rename failed.");
        return;
    }
    const auto slash = path.find_last_of(kPathSeparators);
    const std::string folderPart = path.substr(0, slash + 1);
    const std::string oldName = m_tree.ItemText(item);
    std::error_code ec;

    // A folder with no items changes only its tree text.
    if (folder && m_tree.Children(item).empty()) {
        m_tree.SetItemText(item, name);
        return;
    }
    if (!folder) {
        MacroRecord* record = RecordOf(item);
        if (!record) return;
        // The record's new name is set and flushed to the old path before the file moves to the
        // new name.
        SetMacroName(*record, name);
        FlushDirtyMacro(item);
        const std::string target = folderPart + name + ".mck";
        // Another file of that name (one the library does not list) is never replaced.
        if (Exists(target)) ec = std::make_error_code(std::errc::file_exists);
        else fs::rename(FsPath(path), FsPath(target), ec);
        if (ec) {
            Dialogs().Message(m_owner, Format("Rename failed. err=0x%x", unsigned(ec.value())));
            return;
        }
        m_tree.SetItemText(item, name);
        return;
    }

    // A folder with items: pictures hang on the items, so a folder that shows
    // any is taken out of the tree and read again after the move.
    bool pictures = !m_tree.Node(item)->picture.empty();
    // The walk includes nested items and only looks for any picture. Returning 0 lets it go on.
    m_tree.WalkChildren(item, [&](TreeItem, TreeNode& n, const std::string&) {
        if (!n.picture.empty()) pictures = true;
        return 0;
    }, true);
    const std::string oldFolder = folderPart + oldName;
    if (pictures) {
        // Removed from the tree only: the macros stay in MacroList.
        m_tree.DeleteItem(item);
    }
    std::error_code picEc;
    // The folder's picture is renamed inside the old folder before the folder moves. Its error is
    // ignored, because a folder with no picture is normal.
    fs::rename(FsPath(oldFolder + "/" + oldName + ".png"), FsPath(oldFolder + "/" + name + ".png"), picEc);
    const std::string newFolder = folderPart + name;
    if (Exists(newFolder)) ec = std::make_error_code(std::errc::file_exists);
    else fs::rename(FsPath(oldFolder), FsPath(newFolder), ec);
    if (ec) {
        Dialogs().Message(m_owner, Format("Rename failed. err=0x%x", unsigned(ec.value())));
        return;
    }
    if (pictures) {
        const std::string picture = newFolder + "/" + name + ".png";
        // The moved folder is read again into a fresh item, so picture paths point into the new
        // folder. The scan fills only the tree: the records stay in MacroList under the ids their
        // files hold.
        const TreeItem fresh = m_tree.InsertItem(parent, NodeKind::Folder, false,
                                                 Exists(picture) ? picture : std::string(), name, 0);
        ScanContext ctx;
        ctx.tree = &m_tree;
        ctx.parent = fresh;
        ctx.depth = m_tree.Depth(fresh) + 1;
        ctx.folders = m_options.folders;
        if (fresh != kTreeNone) ScanFolder(newFolder, true, ctx);
    } else {
        m_tree.SetItemText(item, name);
    }
}

// Removes a folder tree depth-first, stopping at the first failure and returning its error. Write
// permission is added before each non-link entry and the folder itself are removed.
bool MacroLibrary::RemoveFolder(const std::string& folder, int& error) {
    std::error_code ec;
    // A folder reached through a link leaves the library by removing the
    // link; the folder it points to and its files stay.
    if (fs::is_symlink(FsPath(folder), ec)) {
        fs::remove(FsPath(folder), ec);
        error = ec.value();
        return !ec;
    }
    std::vector<FolderEntry> entries;
    if (!ListFolderEntries(folder, entries, error)) return false;
    for (const FolderEntry& e : entries) {
        const std::string path = folder + "/" + e.name;
        std::error_code dec;
        // A link is removed as a link: what it points to is never entered.
        if (!e.link && e.folder) {
            if (Hidden(e.name)) continue;
            if (!RemoveFolder(path, error)) return false;
            continue;
        }
        if (!e.link) fs::permissions(FsPath(path), fs::perms::owner_write, fs::perm_options::add, dec);
        dec.clear();
        // A remove that reports nothing removed, yet gives no error, is turned into ENOENT.
        if (!fs::remove(FsPath(path), dec) || dec) {
            error = dec ? dec.value() : ENOENT;
            LogPrint("DeleteFile %s, err=%d", path.c_str(), error);
            return false;
        }
    }
    fs::permissions(FsPath(folder), fs::perms::owner_write, fs::perm_options::add, ec);
    ec.clear();
    fs::remove(FsPath(folder), ec);
    if (ec) {
        error = ec.value();
        return false;
    }
    return true;
}

void MacroLibrary::Delete() {
    const TreeItem item = m_tree.Selected();
    const TreeNode* node = m_tree.Node(item);
    // With nothing selected, or no node for the selection, only an error box is shown.
    if (item == kTreeNone || !node) {
        char buf[96];
        std::snprintf(buf, sizeof buf, "Operation failed, hItem = 0x%x, pItem = 0x%x.", unsigned(item), 0u);
        Dialogs().Message(m_owner, buf);
        return;
    }
    if (!Dialogs().Question(m_owner, Text("tc_msg6"))) return;
    std::string path;
    if (!TreeItemToFilePath(item, path)) {
        Dialogs().Message(m_owner, "Get file path failed.");
        return;
    }
    const bool folder = node->leafOrFolder == NodeKind::Folder;
    if (!folder) {
        // The tree items and records leave the list before the disk is touched. The hooks then
        // clear the event list.
        MacroList().RemoveById(node->data);
        m_hooks->ResetDeletedMacroKeys();
    }
    RemoveTreeItems(item);
    m_hooks->ResetDeletedMacroKeys();
    m_hooks->ClearEventList();

    if (folder) {
        int error = 0;
        // A folder that is already gone (ENOENT) is not reported.
        if (!RemoveFolder(path, error) && error != ENOENT)
            Dialogs().Message(m_owner, Format("Remove Directory failed, err = %d.", unsigned(error)));
        return;
    }
    std::error_code ec;
    fs::remove(FsPath(path), ec);
    if (ec && ec != std::errc::no_such_file_or_directory) {
        LogPrint("DeleteFile %s, err=%d", path.c_str(), ec.value());
        Dialogs().Message(m_owner, Format("Delete File failed, err = %d.", unsigned(ec.value())));
    }
}

void MacroLibrary::ImportMacro() {
    const TreeItem sel = m_tree.Selected();
    const TreeItem parent = IsFolder(sel) ? sel : kTreeRoot;
    std::string file;
    if (!Dialogs().OpenFile(m_owner, kMckFilter, file)) return;
    // The name comes from the chosen file's name, not from the name stored in the record: made
    // safe and cut to 39.
    const std::string name = Utf8Left(SafeFileName(FileTitle(Utf8Path(FsPath(file).filename()))), 39);
    // The name is checked and the file written under the data folder's lock:
    // two imports of one name at once give one macro and one refusal.
    std::unique_ptr<DataFolderLock> lock;
    if (!LockNames(lock)) return;
    if (NameTakenUnder(parent, name)) {
        m_refusal = FolderPath(parent) + " already holds a macro or file named " + name;
        Dialogs().Message(m_owner, Text("tc_macro_msg8"));
        return;
    }
    MacroRecord record{};
    int error = 0;
    const MacroFileResult result = ReadMacroFile(file, m_options.msKeyMask, record, error);
    if (result != MacroFileResult::Ok) {
        // A short file gives ReadFailed with error 0. That is not a file-system failure, so only
        // the message is shown.
        if (result == MacroFileResult::OpenFailed || (result == MacroFileResult::ReadFailed && error))
            NoteFailure("open", file, error);
        Dialogs().Message(m_owner, MacroFileMessage(result, error));
        return;
    }
    SetMacroName(record, name);
    // A fresh id keeps the import from clashing with a listed macro. The record is then marked
    // changed and written at once, so the Save button is hidden.
    record.dwID = MakeNewMacroId();
    MacroRecord* stored = MacroList().Add(record);
    const TreeItem item = m_tree.InsertItem(parent, NodeKind::Leaf, true, "", name, stored->dwID);
    m_hooks->ClearEventList();
    m_hooks->ShowMacro(*stored, true);
    stored->dwDirty |= kMacroDirtyEvents | kMacroDirtyRepeat;
    FlushDirtyMacro(item);
    m_hooks->ShowSaveButton(false);
}

void MacroLibrary::ExportMacro() {
    const TreeItem item = m_tree.Selected();
    MacroRecord* record = RecordOf(item);
    std::string path;
    if (!record || !TreeItemToFilePath(item, path)) return;
    const std::string defaultName = Utf8Left(MacroName(*record) + ".mck", 39);
    std::string target;
    if (!Dialogs().SaveFile(m_owner, kMckFilter, defaultName, target)) return;
    // The file dialog asked before replacing a file; the state files are
    // never replaced.
    if (const std::string refused = RefuseExportTarget(target, m_dataFolder, true); !refused.empty()) {
        LogPrint("ExportMacro: %s", refused.c_str());
        m_refusal = refused;
        Dialogs().Message(m_owner, refused);
        return;
    }
    // The library's file as it is, replacing what the chosen name holds the
    // same way on every system (the copy of the C++ library refuses an
    // existing file on Windows).
    std::vector<uint8_t> bytes;
    int error = 0;
    if (!ReadFileBytes(path, bytes, size_t(1) << 20, error)) { // a .mck is 834 bytes; more is never ours
        NoteFailure("open", path, error);
        return;
    }
    // The library's file bytes are copied as stored. Changes that have not been flushed are not
    // part of them.
    if (WriteFileAtomically(target, bytes.data(), bytes.size(), error) != WriteResult::Ok) {
        LogPrint("ExportMacro: copy file err=0x%x", unsigned(error));
        NoteFailure("copy to", target, error);
    }
}

// Copies only .mck and .png files, with the extension lowercased: "A.MCK" becomes "A.mck".
// Existing targets are kept. Other failures are logged, but the walk goes on.
bool MacroLibrary::CopyTree(const std::string& source, const std::string& target, FolderVisits& visits) {
    if (!visits.Enter(source)) return true; // copied before (a link loop)
    for (const FolderEntry& entry : ListFolder(source)) {
        const std::string& name = entry.name;
        const std::string from = source + "/" + name;
        if (entry.folder) {
            // Subfolders are copied whatever the folders option says. FolderVisits keeps a link
            // loop from copying one folder twice.
            if (!Hidden(name)) CopyTree(from, target + "/" + name, visits);
            continue;
        }
        const std::string ext = LowerExt(name);
        if (ext != "mck" && ext != "png") continue;
        int error = 0;
        const std::string dst = target + "/" + FileTitle(name) + "." + ext;
        if (!MyCopyFile(from, dst, error) && error != int(std::errc::file_exists))
            LogPrint("MyCopyFile err=0x%x. src=%s", unsigned(error), from.c_str());
    }
    return true;
}

void MacroLibrary::ExportFolder() {
    const TreeItem sel = m_tree.Selected();
    if (sel != kTreeNone && !IsFolder(sel)) return;
    std::string target;
    if (!Dialogs().BrowseFolder(m_owner, "", target)) return;
    // With nothing selected, FolderPath gives the library root. The copy lands in a folder of the
    // source's name inside the chosen one: "/t" with root ".../Mac" gives "/t/Mac".
    const std::string source = FolderPath(sel);
    const std::string name = Utf8Path(FsPath(source).filename());
    FolderVisits visits;
    CopyTree(source, (target.empty() || target.back() != '/' ? target + "/" : target) + name, visits);
}

void MacroLibrary::ImportFolder() {
    const TreeItem sel = m_tree.Selected();
    if (sel != kTreeNone && !IsFolder(sel)) return;
    std::string source;
    if (!Dialogs().BrowseFolder(m_owner, "", source)) return;
    while (source.size() > 1 && source.find_last_of(kPathSeparators) == source.size() - 1) source.pop_back();
    const auto slash = source.find_last_of(kPathSeparators);
    if (slash == std::string::npos) return;
    const std::string name = SafeFileName(source.substr(slash + 1));
    const TreeItem parent = sel == kTreeNone ? kTreeRoot : sel;
    std::unique_ptr<DataFolderLock> lock;
    // The lock is held through the check, the copy and the scan, until the function returns.
    if (!LockNames(lock)) return;
    if (NameTakenUnder(parent, name)) {
        Dialogs().Message(m_owner, Text("tc_macro_msg8"));
        return;
    }
    const std::string folder = FolderPath(parent) + "/" + name;
    FolderVisits visits;
    CopyTree(source, folder, visits);
    const std::string picture = folder + "/" + name + ".png";
    const TreeItem item = m_tree.InsertItem(parent, NodeKind::Folder, true,
                                            Exists(picture) ? picture : std::string(), name, 0);
    if (item == kTreeNone) return;
    ScanContext ctx;
    ctx.tree = &m_tree;
    ctx.parent = item;
    ctx.depth = m_tree.Depth(item) + 1;
    // The copied files are read into the list and the tree with fresh ids. The walk below then
    // flushes each item, so every copied file is written again with its new id.
    ctx.newIds = true;
    ctx.folders = m_options.folders;
    ctx.addToList = true;
    ScanFolder(folder, true, ctx);
    m_tree.WalkChildren(item, [&](TreeItem child, TreeNode&, const std::string&) {
        FlushDirtyMacro(child);
        return 0;
    }, true);
}

// Only a selected macro is written. Its Save button is then hidden.
void MacroLibrary::Save() {
    const TreeItem item = m_tree.Selected();
    if (!RecordOf(item)) return;
    FlushDirtyMacro(item);
    m_hooks->ShowSaveButton(false);
}

} // namespace vorla
