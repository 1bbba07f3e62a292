// The macro library: a folder tree under DataFolder/Mac with one .mck file
// per macro, shown in the macro page's tree. Every operation works on the
// tree (a TreeModel the skinned tree control draws) and on the disk
// together, and keeps MacroList in step.
#pragma once

#include "macro/MacroRecord.h"
#include "macro/TreeModel.h"
#include "platform/Message.h"

namespace vorla {
class DataFolderLock;
}

#include <cstdint>
#include <future>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace vorla {

// What the library asks of the macro page it sits on.
class MacroPageHooks {
public:
    virtual ~MacroPageHooks() = default;
    virtual void ClearEventList() {}
    // Shows the record's repeat settings (and, with `events`, its events).
    virtual void ShowMacro(MacroRecord& /*record*/, bool /*events*/) {}
    virtual void ShowSaveButton(bool /*show*/) {}
    // Resets every button assignment whose macro no longer exists and
    // refreshes the button page (only once the page is known).
    virtual void ResetDeletedMacroKeys() {}
};

// Popup-menu command ids of the macro page.
enum MacroMenuId : uint32_t {
    kMenuNewMacro = 0x1,
    kMenuNewFolder = 0x2,
    kMenuDelete = 0x4,
    kMenuExportMacro = 0x8,
    kMenuImportMacro = 0x10,
    kMenuRename = 0x20,
    kMenuEditEvent = 0x40,
    kMenuImportFolder = 0x100,
    kMenuExportFolder = 0x200,
    kMenuDeleteEvent = 0x400,
};

// A file operation of the library that failed: which file, doing what, why.
// The window only logs these (the operations' own boxes say the rest);
// vorlactl names them.
struct LibraryFileFailure {
    std::string action; // "open", "write", "copy to"
    std::string path;
    int error = 0;      // a system error code or one of platform/FileIo.h
    explicit operator bool() const { return !path.empty(); }
    // "cannot write PATH: REASON"
    std::string Text() const;
};

class FolderVisits;

struct LibraryOptions {
    bool folders = false; // MacroDir: sub-folders are used
    int msKeyMask = 0;    // MacroHasMsKey
};

class MacroLibrary {
public:
    MacroLibrary(const std::string& dataFolder, LibraryOptions options);

    // DataFolder + "Mac" (no trailing slash).
    const std::string& Root() const { return m_root; }
    TreeModel& Tree() { return m_tree; }
    const LibraryOptions& Options() const { return m_options; }
    void SetHooks(MacroPageHooks* hooks) { m_hooks = hooks ? hooks : &m_noHooks; }
    void SetOwner(HWND owner) { m_owner = owner; }

    struct ScanContext {
        TreeModel* tree = nullptr;
        TreeItem parent = kTreeRoot;
        bool newIds = false;
        bool folders = false;
        bool addToList = false;
        bool keepRecords = false;  // remember what is read for the LoadMacroList that follows
        bool reuseRecords = false; // take what the tree's scan read instead of reading again
        // With addToList: the records go here, in list order, instead of MacroList.
        std::vector<std::unique_ptr<MacroRecord>>* listInto = nullptr;
        FolderVisits* visits = nullptr; // folders entered so far (one scan fills its own)
        int depth = 0;                  // folders above the folder scanned (0: the library's root)
    };
    // Reads one library folder (path without trailing slash). Links to
    // folders are followed, but no folder is entered twice in one scan (see
    // FolderVisits), so a link loop neither hangs it nor lists a macro twice.
    bool ScanFolder(const std::string& folder, bool recurse, const ScanContext& ctx);

    // Start-up: every macro of the library into MacroList (no tree). The
    // records the tree's scan read a moment before are taken over, so
    // start-up reads each file once and list and tree come from one read;
    // a file the tree's scan did not read is read here. After
    // PrepareMacroList, only the records it gathered are added.
    void LoadMacroList();
    // The walk of LoadMacroList without MacroList: the records wait, in list
    // order, for the next LoadMacroList. It touches nothing but this
    // library, so a library no other thread uses yet can run it anywhere.
    void PrepareMacroList();
    // The tree from the library (MacroList unchanged), filled once at
    // start-up, before the macro page shows it. Until the first
    // LoadMacroList it keeps the records it read for that one.
    void FillTree();
    bool TreeFilled() const { return m_treeFilled; }

    bool TreeItemToFilePath(TreeItem item, std::string& path) const;
    // Writes the item's macro when it has unsaved changes; false when the
    // write failed (LastFileFailure() then says which file and why).
    bool FlushDirtyMacro(TreeItem item);

    // The last file operation that failed, since ClearFileFailure().
    const LibraryFileFailure& LastFileFailure() const { return m_failure; }
    // Why the last import refused a macro whose file was fine ("" when it
    // did not), since ClearFileFailure().
    const std::string& LastRefusal() const { return m_refusal; }
    void ClearFileFailure() {
        m_failure = {};
        m_refusal.clear();
    }
    // Adds a record (with a fresh id already) under the root; a name taken
    // by a root item gets " (2)", " (3)" ... appended. Returns the stored copy.
    // A name the file system cannot store is refused (LastRefusal() says
    // why; the user is told).
    MacroRecord* AddMacro(const MacroRecord& record);
    // Whether AddMacro would take the record's name; when not, the user is
    // told why (LastRefusal()), as AddMacro would.
    bool NameUsable(const MacroRecord& record);
    // The name AddMacro starts from (before " (2)" for a taken one).
    static std::string AddedName(const MacroRecord& record);
    // Takes back a macro AddMacro added (its item, its list entry, its file),
    // for an import that fails halfway and leaves nothing of its own behind.
    void TakeBackAdded(uint32_t id);

    // The popup-menu set for a right click on `hit` (kTreeNone: empty space).
    uint32_t MenuSetFor(TreeItem hit) const;

    // The page's operations, on the tree's selected item.
    void NewMacro();
    void NewFolder();
    void Rename();
    void Delete();
    void ImportMacro();
    void ExportMacro();
    void ImportFolder();
    void ExportFolder();
    void Save();

    // The macro record of a leaf item (by its node data), or null.
    MacroRecord* RecordOf(TreeItem item) const;
    bool IsFolder(TreeItem item) const;

private:
    // Takes the data folder's lock for a name check and its write; false
    // (the refusal told) when it cannot be had.
    bool LockNames(std::unique_ptr<DataFolderLock>& lock);

    // Whether an item under `parent` has the name, or its folder on disk
    // holds an entry NAME or NAME.mck that the scan did not list (a file
    // too short, not a macro, with an unsupported key): a new macro never
    // replaces such a file.
    bool NameTakenUnder(TreeItem parent, const std::string& name) const;
    void NoteFailure(const char* action, const std::string& path, int error);
    std::string FolderPath(TreeItem folder) const; // root for kTreeRoot
    std::string PicturePath(const std::string& parentFolder, const std::string& name) const;
    void RemoveTreeItems(TreeItem item);
    bool CopyTree(const std::string& source, const std::string& target, FolderVisits& visits);
    bool RemoveFolder(const std::string& folder, int& error);

    std::unique_ptr<MacroRecord> TakeScanned(const std::string& path);

    std::string m_dataFolder;
    std::string m_root;
    LibraryOptions m_options;
    TreeModel m_tree;
    // By path: read by FillTree for LoadMacroList, which takes them over.
    std::unordered_map<std::string, std::unique_ptr<MacroRecord>> m_scanned;
    // Gathered by PrepareMacroList for the next LoadMacroList, in list order.
    std::vector<std::unique_ptr<MacroRecord>> m_prepared;
    bool m_listPrepared = false;
    bool m_listLoaded = false;
    MacroPageHooks m_noHooks;
    MacroPageHooks* m_hooks = &m_noHooks;
    bool m_treeFilled = false;
    HWND m_owner = nullptr;
    LibraryFileFailure m_failure;
    std::string m_refusal;
};

// Start-up: a library made, its tree filled and its list prepared on a
// thread of its own, so the macro files are read while the window is
// built. get() hands the library over; nothing else touches it before.
std::future<std::unique_ptr<MacroLibrary>> ReadLibraryAhead(const std::string& dataFolder, LibraryOptions options);

} // namespace vorla
