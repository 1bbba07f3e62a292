/*
 * Tests the macro library against a real folder tree made for each test under the temp directory.
 * It covers 834-byte macro files read and written by ReadMacroFile and WriteMacroFile, the scans
 * that fill the global MacroList and the library's TreeModel, and the commands that create,
 * rename, delete, import and export macros and folders. The commands take their input from answers
 * queued on RecordingDialogs and report through its message boxes, which Messages reads back.
 * MacroList is one shared list, so the fixture clears it before and after every test, and several
 * tests depend on the order in which FillTree and LoadMacroList are called.
 */
#include "app/TextTable.h"
#include "macro/MacroCodec.h"
#include "macro/MacroFile.h"
#include "macro/MacroLibrary.h"
#include "macro/MacroList.h"
#include "macro/MacroNames.h"
#include "macro/MacroPickerScan.h"
#include "platform/RecordingDialogs.h"

#include <gtest/gtest.h>

#include <set>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>

using namespace vorla;
namespace fs = std::filesystem;

namespace {

// Counts the page callbacks the library makes, so a test can check that a delete reset the deleted
// macros' keys.
class Hooks : public MacroPageHooks {
public:
    int resets = 0, clears = 0;
    void ResetDeletedMacroKeys() override { ++resets; }
    void ClearEventList() override { ++clears; }
};

class MacroLibraryTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The folder is named after the running test, so tests never share files.
        dir = fs::temp_directory_path() /
              ("vorla-lib-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Removes whatever an earlier failed run left behind.
        fs::remove_all(dir);
        fs::create_directories(dir / "data" / "Mac");
        // data keeps its trailing slash. The library is given data and works in its Mac folder,
        // which the tests reach as root.
        data = (dir / "data").string() + "/";
        root = dir / "data" / "Mac";
        MacroList().Clear();
        SetDialogs(&dialogs);
        // The library looks its message texts up by key, and these two are the texts the tests
        // compare.
        SetText("tc_macro_msg8", "Name exists");
        SetText("tc_msg6", "Delete?");
    }
    void TearDown() override {
        // Dialogs are detached before the fixture's RecordingDialogs is destroyed.
        SetDialogs(nullptr);
        MacroList().Clear();
        fs::remove_all(dir);
    }
    // A valid macro file with one key event.
    void WriteMacro(const fs::path& p, uint16_t key = 0x41, uint32_t id = 0x1234) {
        // Parent folders are created first. ASSERT_TRUE here returns only from this helper, so a
        // failed write is reported but the calling test keeps running.
        fs::create_directories(p.parent_path());
        MacroRecord r = {};
        r.dwMagicNumber = MacroMagic;
        r.dwID = id;
        r.wLoopCount = 1;
        // One press of the key with a 10 ms delay is enough for a valid file.
        r.Events[0] = {key, 1, 10};
        int err = 0;
        ASSERT_TRUE(WriteMacroFile(p.string(), r, err));
    }
    std::vector<std::string> TopTexts(MacroLibrary& lib) {
        std::vector<std::string> out;
        for (TreeItem i : lib.Tree().Children(kTreeRoot)) out.push_back(lib.Tree().ItemText(i));
        // Sorted because the tree's order follows the file system's.
        std::sort(out.begin(), out.end());
        return out;
    }
    TreeItem FindTop(MacroLibrary& lib, const std::string& text) {
        for (TreeItem i : lib.Tree().Children(kTreeRoot))
            if (lib.Tree().ItemText(i) == text) return i;
        return kTreeNone;
    }
    std::vector<std::string> Messages() {
        std::vector<std::string> out;
        // Only message boxes are kept, so confirmations and name prompts answered through Answer
        // are not counted.
        for (const auto& b : dialogs.Boxes())
            if (b.kind == "message") out.push_back(b.text);
        return out;
    }

    fs::path dir, root;
    std::string data;
    RecordingDialogs dialogs;
};

} // namespace

TEST_F(MacroLibraryTest, MckFileChecks) {
    WriteMacro(root / "ok.mck");
    MacroRecord r{};
    int err = 0;
    // A record read from disk comes back with no dirty bits.
    EXPECT_EQ(ReadMacroFile((root / "ok.mck").string(), 0, r, err), MacroFileResult::Ok);
    EXPECT_EQ(r.dwDirty, 0u);

    std::vector<uint8_t> bytes(900);
    {
        std::ifstream in(root / "ok.mck", std::ios::binary);
        in.read(reinterpret_cast<char*>(bytes.data()), 834);
    }
    struct Case {
        const char* name;
        size_t size;
        bool spoilMagic;
        int mask;
        uint16_t key;
        MacroFileResult result;
    } cases[] = {
        {"833 bytes", 833, false, 0, 0x41, MacroFileResult::ReadFailed},
        {"900 bytes", 900, false, 0, 0x41, MacroFileResult::Ok},
        {"bad magic", 834, true, 0, 0x41, MacroFileResult::NotAMacro},
        {"scroll down not allowed", 834, false, 0x3F, kMouseWheelDown, MacroFileResult::Unsupported},
        {"scroll down allowed", 834, false, 0x40, kMouseWheelDown, MacroFileResult::Ok},
    };
    // Each case writes a fresh file with the case's key, then cuts it to size bytes (padding with
    // zeros up to 900) and rewrites it. 833 is one byte short of the 834 a macro needs, and the
    // zero padding is accepted. A flipped first byte fails the magic check. A wheel-down key is
    // refused under mask 0x3F but allowed once bit 0x40 is set.
    for (auto& c : cases) {
        WriteMacro(root / "case.mck", c.key);
        std::vector<uint8_t> b(c.size);
        std::ifstream in(root / "case.mck", std::ios::binary);
        in.read(reinterpret_cast<char*>(b.data()), std::streamsize(std::min<size_t>(c.size, 834)));
        in.close();
        if (c.spoilMagic) b[0] ^= 0xFF;
        std::ofstream(root / "case.mck", std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
        EXPECT_EQ(ReadMacroFile((root / "case.mck").string(), c.mask, r, err), c.result) << c.name;
    }
    EXPECT_EQ(ReadMacroFile((root / "missing.mck").string(), 0, r, err), MacroFileResult::OpenFailed);
    // The error code follows the text, in hex.
    EXPECT_EQ(MacroFileMessage(MacroFileResult::OpenFailed, 2), "Open macro file failed. error=0x2");
}

TEST_F(MacroLibraryTest, WriteClearsDirtyAndStartsWithNoBuffer) {
    MacroRecord r = NewMacroRecord("x");
    // WriteMacroFile zeroes dwDirty in the caller's record and creates the missing sub folder. It
    // writes Macro_Buffer_ID as 0 although 5 was set.
    r.dwDirty = 0xC0000000;
    r.Macro_Buffer_ID = 5;
    int err = 0;
    ASSERT_TRUE(WriteMacroFile((root / "sub" / "x.mck").string(), r, err)); // creates the folder
    EXPECT_EQ(r.dwDirty, 0u);
    MacroRecord back{};
    ASSERT_EQ(ReadMacroFile((root / "sub" / "x.mck").string(), 0, back, err), MacroFileResult::Ok);
    EXPECT_EQ(back.dwDirty, 0u);
    EXPECT_EQ(back.Macro_Buffer_ID, 0u);
}

TEST_F(MacroLibraryTest, ScanListsAnyValidFileAndHonoursFolders) {
    // Validity is judged by content, not extension: abc.txt is listed as abc, while readme.txt has
    // the right size but no magic and is not. The .hidden folder is never entered.
    WriteMacro(root / "abc.txt", 0x41, 1);
    WriteMacro(root / "Sub" / "inner.mck", 0x42, 2);
    WriteMacro(root / ".hidden" / "h.mck", 0x43, 3);
    std::ofstream(root / "readme.txt") << std::string(834, 'x');

    for (bool folders : {false, true}) {
        MacroList().Clear();
        MacroLibrary lib(data, {folders, 0});
        lib.LoadMacroList();
        lib.FillTree();
        // Without folders only the top-level macro counts. With them, Sub/inner.mck adds a second
        // macro and a Sub folder item.
        EXPECT_EQ(MacroList().Count(), folders ? 2u : 1u);
        EXPECT_EQ(TopTexts(lib), folders ? (std::vector<std::string>{"Sub", "abc"}) : (std::vector<std::string>{"abc"}));
    }
}

// Start-up fills the page's tree first, then the list: the list takes the
// records the tree's scan read (each file is read once, list and tree agree),
// reads what that scan did not see, and leaves out what is gone. Once the
// list is loaded, a later tree scan keeps nothing for it.
TEST_F(MacroLibraryTest, ListAfterTheTreeTakesWhatTheTreeRead) {
    WriteMacro(root / "a.mck", 0x41, 1);
    WriteMacro(root / "Sub" / "b.mck", 0x42, 2);
    WriteMacro(root / "gone.mck", 0x43, 3);
    // Too short to be a macro, so no scan lists it.
    std::ofstream(root / "bad.mck") << "short";
    MacroLibrary lib(data, {true, 0});
    lib.FillTree();
    WriteMacro(root / "a.mck", 0x44, 1);    // changed after the tree's scan
    WriteMacro(root / "new.mck", 0x45, 4);  // added after it
    fs::remove(root / "gone.mck");
    lib.LoadMacroList();
    // The list holds ids 1, 2 and 4. gone.mck was removed before the list load, and new.mck, added
    // after the tree scan, is read now. a.mck keeps the key the tree's scan read, not the 0x44
    // written since.
    ASSERT_EQ(MacroList().Count(), 3u);
    ASSERT_TRUE(MacroList().FindById(1) && MacroList().FindById(2) && MacroList().FindById(4));
    EXPECT_EQ(MacroList().FindById(1)->Events[0].wKey, 0x41); // as the tree's scan read it
    EXPECT_EQ(MacroList().FindById(4)->Events[0].wKey, 0x45);
    EXPECT_EQ(MacroList().FindById(3), nullptr);

    // Afterwards every list load reads the files.
    lib.FillTree();
    // a.mck is rewritten with 0x46 after the second tree scan, and the reload sees 0x46, so that
    // scan handed nothing over to the list.
    WriteMacro(root / "a.mck", 0x46, 1);
    MacroList().Clear();
    lib.LoadMacroList();
    ASSERT_TRUE(MacroList().FindById(1));
    EXPECT_EQ(MacroList().FindById(1)->Events[0].wKey, 0x46);
}

// Read ahead (on a thread of its own), a library has the tree and, at its
// LoadMacroList, the list a plain start would have, in the same order; the
// files are not read again. A macro below the deepest folder of the
// library is neither in the tree nor in the list.
TEST_F(MacroLibraryTest, ALibraryReadAheadIsWhatAPlainStartReads) {
    WriteMacro(root / "a.mck", 0x41, 1);
    WriteMacro(root / "Sub" / "b.mck", 0x42, 2);
    WriteMacro(root / "Sub" / "c.mck", 0x43, 3);
    // Seven folders deep, below what the library scans, so id 4 appears neither in the list nor in
    // the tree.
    WriteMacro(root / "1/2/3/4/5/6/7" / "deep.mck", 0x44, 4);
    std::ofstream(root / "bad.mck") << "short";

    auto idsInList = [] {
        std::vector<uint32_t> ids;
        for (const auto& r : MacroList()) ids.push_back(r->dwID);
        return ids;
    };
    auto leavesInTree = [](MacroLibrary& lib) {
        std::vector<uint32_t> ids;
        // Walks every level and collects the ids that leaf nodes keep in data.
        lib.Tree().WalkChildren(kTreeRoot, [&](TreeItem, TreeNode& n, const std::string&) {
            if (n.leafOrFolder == NodeKind::Leaf) ids.push_back(n.data);
            return 0;
        }, true);
        return ids;
    };
    MacroLibrary plain(data, {true, 0});
    plain.FillTree();
    plain.LoadMacroList();
    const std::vector<uint32_t> list = idsInList(), tree = leavesInTree(plain);
    ASSERT_EQ(list.size(), 3u);
    ASSERT_EQ(tree.size(), 3u);
    // Compared as sets because the plain tree's order and the list's order need not match.
    EXPECT_EQ(std::set<uint32_t>(list.begin(), list.end()), std::set<uint32_t>(tree.begin(), tree.end()));
    MacroList().Clear();

    // ReadLibraryAhead returns a future, and get waits for the other thread's scan.
    std::unique_ptr<MacroLibrary> ahead = ReadLibraryAhead(data, {true, 0}).get();
    ASSERT_TRUE(ahead && ahead->TreeFilled());
    EXPECT_EQ(leavesInTree(*ahead), tree);
    EXPECT_EQ(MacroList().Count(), 0u); // nothing shared before it is handed over
    // The files are removed before LoadMacroList, so an equal list proves the records came from
    // the read-ahead and not from disk.
    fs::remove_all(root);
    ahead->LoadMacroList();
    // Same ids in the same order as the plain start.
    EXPECT_EQ(idsInList(), list);
}

TEST_F(MacroLibraryTest, NewMacroNameRules) {
    MacroLibrary lib(data, {true, 0});
    struct Case {
        const char* typed;
        const char* created; // null: refused
        const char* message; // null: none
    } cases[] = {
        {"Fast.Fire", "Fast", nullptr},      {"a-b", nullptr, "Invalid file name."},
        {"x/y", nullptr, "Invalid file name."}, {"FAST", nullptr, "Name exists"},
        {"...", nullptr, "Invalid file name."}, {"", nullptr, nullptr},
    };
    // The cases run in order on one library. FAST is refused because the first case created Fast
    // and names compare without case. An empty answer creates nothing and shows no message.
    // Fast.Fire is created as Fast, without the part from the dot.
    for (auto& c : cases) {
        dialogs.Clear();
        // With no selection, each new macro lands at the top level.
        lib.Tree().Select(kTreeNone);
        dialogs.Answer(c.typed);
        const size_t before = MacroList().Count();
        lib.NewMacro();
        EXPECT_EQ(MacroList().Count(), before + (c.created ? 1 : 0)) << c.typed;
        if (c.created) {
            EXPECT_NE(FindTop(lib, c.created), kTreeNone) << c.typed;
        }
        const auto msgs = Messages();
        if (c.message) {
            ASSERT_EQ(msgs.size(), 1u) << c.typed;
            EXPECT_EQ(msgs[0], c.message);
        } else {
            EXPECT_TRUE(msgs.empty()) << c.typed;
        }
    }
    // Not written until saved; saving writes it.
    EXPECT_FALSE(fs::exists(root / "Fast.mck"));
    // Save writes the selected macro to disk.
    lib.Tree().Select(FindTop(lib, "Fast"));
    lib.Save();
    EXPECT_TRUE(fs::exists(root / "Fast.mck"));
}

TEST_F(MacroLibraryTest, RenameMacroMovesFileAndKeepsOldNameInside) {
    WriteMacro(root / "abc.mck", 0x41, 7);
    MacroLibrary lib(data, {false, 0});
    lib.LoadMacroList();
    lib.FillTree();
    lib.Tree().Select(FindTop(lib, "abc"));
    dialogs.Answer("ABC");
    lib.Rename();
    EXPECT_EQ(Messages(), std::vector<std::string>{"Name exists"}); // compares equal to itself

    dialogs.Answer("def");
    // Renaming moves the file to def.mck, and the record with id 7 then reports def as its name.
    lib.Rename();
    EXPECT_TRUE(fs::exists(root / "def.mck"));
    EXPECT_FALSE(fs::exists(root / "abc.mck"));
    EXPECT_EQ(MacroName(*MacroList().FindById(7)), "def");
}

TEST_F(MacroLibraryTest, RenameFolderWithPictureKeepsMacroIds) {
    WriteMacro(root / "Guns" / "m.mck", 0x41, 9);
    // A picture named after the folder is renamed along with it.
    std::ofstream(root / "Guns" / "Guns.png") << "png";
    MacroLibrary lib(data, {true, 0});
    lib.LoadMacroList();
    lib.FillTree();
    lib.Tree().Select(FindTop(lib, "Guns"));
    dialogs.Answer("Rifles");
    lib.Rename();
    EXPECT_TRUE(fs::exists(root / "Rifles" / "Rifles.png"));
    EXPECT_TRUE(fs::exists(root / "Rifles" / "m.mck"));
    EXPECT_NE(MacroList().FindById(9), nullptr);
    const TreeItem folder = FindTop(lib, "Rifles");
    ASSERT_NE(folder, kTreeNone);
    ASSERT_EQ(lib.Tree().Children(folder).size(), 1u);
    // The renamed folder's only leaf still carries id 9.
    EXPECT_EQ(lib.Tree().Node(lib.Tree().Children(folder)[0])->data, 9u);
}

TEST_F(MacroLibraryTest, DeleteFolderLeavesDollarFolderAndReports) {
    WriteMacro(root / "F" / "m.mck", 0x41, 11);
    // $tmp is a folder the library never lists. Deleting F removes its macro but leaves F behind
    // because of it, and the directory removal reports a failure.
    fs::create_directories(root / "F" / "$tmp");
    MacroLibrary lib(data, {true, 0});
    Hooks hooks;
    lib.SetHooks(&hooks);
    lib.LoadMacroList();
    lib.FillTree();
    lib.Tree().Select(FindTop(lib, "F"));
    dialogs.Answer("yes");
    lib.Delete();
    EXPECT_EQ(MacroList().FindById(11), nullptr);
    EXPECT_EQ(FindTop(lib, "F"), kTreeNone);
    EXPECT_TRUE(fs::exists(root / "F" / "$tmp"));
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0].rfind("Remove Directory failed, err = ", 0), 0u);
    // The hook that resets the keys of deleted macros ran at least once.
    EXPECT_GE(hooks.resets, 1);

    dialogs.Clear();
    lib.Tree().Select(kTreeNone);
    // With nothing selected, Delete reports the empty selection as a message.
    lib.Delete();
    EXPECT_EQ(Messages(), std::vector<std::string>{"Operation failed, hItem = 0x0, pItem = 0x0."});
}

TEST_F(MacroLibraryTest, DeleteMacroAskedFirst) {
    WriteMacro(root / "m.mck", 0x41, 12);
    MacroLibrary lib(data, {false, 0});
    lib.LoadMacroList();
    lib.FillTree();
    lib.Tree().Select(FindTop(lib, "m"));
    dialogs.Answer(""); // Cancel
    lib.Delete();
    EXPECT_TRUE(fs::exists(root / "m.mck"));
    // Answering yes to the confirmation deletes both the file and the record.
    dialogs.Answer("yes");
    lib.Delete();
    EXPECT_FALSE(fs::exists(root / "m.mck"));
    EXPECT_EQ(MacroList().Count(), 0u);
}

TEST_F(MacroLibraryTest, ImportAndExportMacro) {
    const fs::path outside = dir / "outside";
    WriteMacro(outside / "Burst.mck", 0x41, 0x55);
    MacroLibrary lib(data, {false, 0});
    dialogs.Answer((outside / "Burst.mck").string());
    // The imported macro is named after its file, gets a new id and is copied into root.
    lib.ImportMacro();
    ASSERT_EQ(MacroList().Count(), 1u);
    const MacroRecord& r = **MacroList().begin();
    EXPECT_EQ(MacroName(r), "Burst");
    EXPECT_NE(r.dwID, 0x55u);
    EXPECT_TRUE(fs::exists(root / "Burst.mck"));

    dialogs.Answer((outside / "Burst.mck").string());
    // A second import of the same file meets its own copy and is refused.
    lib.ImportMacro();
    EXPECT_EQ(Messages(), std::vector<std::string>{"Name exists"});

    lib.Tree().Select(FindTop(lib, "Burst"));
    // Export writes the selected macro to the path given as the answer.
    dialogs.Answer((outside / "copy.mck").string());
    lib.ExportMacro();
    EXPECT_TRUE(fs::exists(outside / "copy.mck"));
}

TEST_F(MacroLibraryTest, ImportFolderGivesNewIds) {
    const fs::path source = dir / "src" / "Pack";
    WriteMacro(source / "a.mck", 0x41, 0x77);
    std::ofstream(source / "notes.txt") << "skip";
    WriteMacro(root / "mine.mck", 0x42, 0x77); // same id already in the library
    MacroLibrary lib(data, {true, 0});
    lib.LoadMacroList();
    lib.FillTree();
    dialogs.Answer(source.string());
    // Only valid macro files are copied. The copy of a.mck gets an id other than 0x77, which
    // mine.mck already has.
    lib.ImportFolder();
    EXPECT_TRUE(fs::exists(root / "Pack" / "a.mck"));
    EXPECT_FALSE(fs::exists(root / "Pack" / "notes.txt"));
    // The two macros are mine and the imported a.
    ASSERT_EQ(MacroList().Count(), 2u);
    const TreeItem pack = FindTop(lib, "Pack");
    ASSERT_NE(pack, kTreeNone);
    const uint32_t newId = lib.Tree().Node(lib.Tree().Children(pack)[0])->data;
    EXPECT_NE(newId, 0x77u);
    MacroRecord onDisk{};
    int err = 0;
    ASSERT_EQ(ReadMacroFile((root / "Pack" / "a.mck").string(), 0, onDisk, err), MacroFileResult::Ok);
    EXPECT_EQ(onDisk.dwID, newId); // the files carry their new ids

    dialogs.Answer(source.string());
    lib.Tree().Select(kTreeNone);
    // Importing Pack again is refused because the folder name is taken.
    lib.ImportFolder();
    EXPECT_EQ(Messages(), std::vector<std::string>{"Name exists"});

    const fs::path target = dir / "exported";
    fs::create_directories(target);
    lib.Tree().Select(pack);
    dialogs.Answer(target.string());
    // ExportFolder copies the selected folder, under its own name, into the chosen folder.
    lib.ExportFolder();
    EXPECT_TRUE(fs::exists(target / "Pack" / "a.mck"));
}

TEST_F(MacroLibraryTest, AddMacroFindsAFreeNameAndNeverLeavesTheLibrary) {
    MacroLibrary lib(data, {true, 0});
    MacroRecord r = NewMacroRecord("Spray");
    r.Macro_Buffer_ID = 4;
    // AddMacro writes the record into root and returns the library's copy, with Macro_Buffer_ID
    // zeroed.
    MacroRecord* first = lib.AddMacro(r);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Macro_Buffer_ID, 0u);
    // A new id but the same name. The file name Spray is taken, so the next free name, Spray (2),
    // is used.
    r.dwID = MakeNewMacroId();
    MacroRecord* second = lib.AddMacro(r);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(MacroName(*second), "Spray (2)");
    EXPECT_TRUE(fs::exists(root / "Spray.mck"));
    EXPECT_TRUE(fs::exists(root / "Spray (2).mck"));

    // The leading dot and each slash are replaced with _, so ../../escape becomes _._.._escape.
    // The file stays in root and under a name the library lists.
    MacroRecord evil = NewMacroRecord("../../escape");
    ASSERT_NE(lib.AddMacro(evil), nullptr);
    EXPECT_FALSE(fs::exists(dir / "escape.mck"));
    EXPECT_TRUE(fs::exists(root / "_._.._escape.mck")); // listed: no leading "."

    MacroRecord bad = r;
    // A record without the macro magic is refused and nothing is added.
    bad.dwMagicNumber = 1;
    EXPECT_EQ(lib.AddMacro(bad), nullptr);
}

TEST_F(MacroLibraryTest, MenuSets) {
    WriteMacro(root / "F" / "m.mck");
    MacroLibrary withFolders(data, {true, 0});
    withFolders.FillTree();
    const TreeItem f = FindTop(withFolders, "F");
    // MenuSetFor returns a bit set per selection. No selection, a folder and a macro each get
    // their own set, and a library without folders offers yet another set for no selection.
    EXPECT_EQ(withFolders.MenuSetFor(kTreeNone), 0x313u);
    EXPECT_EQ(withFolders.MenuSetFor(f), 0x337u);
    EXPECT_EQ(withFolders.MenuSetFor(withFolders.Tree().Children(f)[0]), 0x2Cu);
    MacroLibrary flat(data, {false, 0});
    EXPECT_EQ(flat.MenuSetFor(kTreeNone), 0x11u);
}

// Files the scan skips (too short, not a macro, with a key the product does
// not support) still have their names on disk: a new macro never replaces
// one, whether it is imported or comes with a profile.
TEST_F(MacroLibraryTest, SkippedLibraryFilesAreNeverReplaced) {
    // The file to import lies outside the library and has the name X that the skipped files below
    // take.
    WriteMacro(dir / "X.mck", 0x41, 0x55);
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"too short", std::vector<uint8_t>(100, 0x5A)},
        {"all zero", std::vector<uint8_t>(834, 0)},
        {"unsupported key", [&] {
             WriteMacro(dir / "scroll.mck", kMouseWheelDown); // not allowed by mask 0
             std::ifstream in(dir / "scroll.mck", std::ios::binary);
             return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
         }()},
    };
    for (const Case& c : cases) {
        MacroList().Clear();
        dialogs.Clear();
        // Each case starts from an empty library holding only its own X.mck.
        fs::remove_all(root);
        fs::create_directories(root);
        std::ofstream(root / "X.mck", std::ios::binary).write(reinterpret_cast<const char*>(c.bytes.data()),
                                                               std::streamsize(c.bytes.size()));
        MacroLibrary lib(data, {false, 0});
        lib.FillTree();
        // The scan lists none of the three kinds of file.
        ASSERT_TRUE(lib.Tree().Children(kTreeRoot).empty()) << c.name;

        dialogs.Answer((dir / "X.mck").string());
        // Importing X is refused because X.mck is on disk, although nothing lists it, and the
        // refusal text names X.
        lib.ImportMacro();
        EXPECT_EQ(Messages(), std::vector<std::string>{"Name exists"}) << c.name;
        EXPECT_EQ(MacroList().Count(), 0u) << c.name;
        EXPECT_NE(lib.LastRefusal().find("named X"), std::string::npos) << c.name;

        MacroRecord fromProfile = NewMacroRecord("x"); // names compare without case
        // A macro named x coming with a profile takes x (2) instead of overwriting X.mck.
        ASSERT_NE(lib.AddMacro(fromProfile), nullptr) << c.name;
        EXPECT_EQ(TopTexts(lib), std::vector<std::string>{"x (2)"}) << c.name;

        // The skipped file's bytes are left exactly as they were.
        std::ifstream in(root / "X.mck", std::ios::binary);
        EXPECT_EQ(std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()), c.bytes)
            << c.name;
    }
}

// A name the library would never list (a leading "." or "$") never reaches
// the disk: such names from files become "_...", like separators do.
TEST_F(MacroLibraryTest, NamesFromFilesAreNamesTheLibraryLists) {
    struct Case {
        const char* from;
        const char* name;
    } cases[] = {
        {".hidden", "_hidden"}, {"$tmp", "_tmp"}, {"a/b", "a_b"},    {"..", "_"},
        {".", "_"},             {"", "_"},        {"ok.name", "ok.name"}, {"tab\there", "tab_here"},
    };
    // Leading dots and dollars, separators and tabs become _, and a name that would be empty
    // becomes _, while an inner dot stays.
    for (const Case& c : cases) EXPECT_EQ(SafeFileName(c.from), c.name) << c.from;

    MacroLibrary lib(data, {false, 0});
    WriteMacro(dir / ".dot.mck");
    // Importing .dot.mck stores it as _dot, and a record named $dollar is written as _dollar.
    dialogs.Answer((dir / ".dot.mck").string());
    lib.ImportMacro();
    ASSERT_NE(lib.AddMacro(NewMacroRecord("$dollar")), nullptr);
    // What was written is what a fresh scan lists.
    MacroLibrary fresh(data, {false, 0});
    fresh.FillTree();
    EXPECT_EQ(TopTexts(fresh), (std::vector<std::string>{"_dollar", "_dot"}));
}

// Links to folders are followed, but no folder is entered twice: a link
// loop neither hangs a scan nor lists a macro twice, in every scan of the
// library; deleting a folder never deletes through a link.
TEST_F(MacroLibraryTest, FolderLinksNeverLoopOrRepeat) {
    // Windows builds of the C++ library (mingw-w64) make no links.
    std::error_code linkError;
    // A probe link shows whether folder links can be made here at all; if not, the test is
    // skipped.
    fs::create_directory_symlink(".", dir / "probe", linkError);
    if (linkError) GTEST_SKIP() << "folder links cannot be made here: " << linkError.message();
    fs::remove(dir / "probe");
    struct Case {
        const char* name;
        std::function<void()> make;
        std::vector<std::string> listed; // every macro once (the folder order is the file system's)
    } cases[] = {
        {"a link to the library itself",
         [&] {
             WriteMacro(root / "F" / "a.mck");
             fs::create_directory_symlink(".", root / "loop");
         },
         {"a"}},
        {"two folders linking to each other",
         [&] {
             WriteMacro(root / "A" / "a.mck");
             WriteMacro(root / "B" / "b.mck");
             fs::create_directory_symlink("../B", root / "A" / "toB");
             fs::create_directory_symlink("../A", root / "B" / "toA");
         },
         {"a", "b"}},
        {"two links to one folder outside",
         [&] {
             WriteMacro(dir / "shared" / "s.mck");
             fs::create_directory_symlink(dir / "shared", root / "one");
             fs::create_directory_symlink(dir / "shared", root / "two");
         },
         {"s"}},
        {"a link to a missing folder", [&] { fs::create_directory_symlink("nowhere", root / "gone"); }, {}},
    };
    // Each case starts from an empty root. shared lies outside root and is cleared as well.
    for (const Case& c : cases) {
        MacroList().Clear();
        fs::remove_all(root);
        fs::remove_all(dir / "shared");
        fs::create_directories(root);
        c.make();

        // MacroList counts every macro exactly once, whatever the links.
        MacroLibrary lib(data, {true, 0});
        lib.LoadMacroList();
        EXPECT_EQ(MacroList().Count(), c.listed.size()) << c.name;
        lib.FillTree();
        TreeModel picker;
        // The picker's own scan of the same folder must list the same leaves as the page's tree.
        ScanMacrosForPicker(root.string(), true, picker);
        for (TreeModel* tree : {&lib.Tree(), &picker}) {
            std::vector<std::string> leaves;
            tree->WalkChildren(kTreeRoot, [&](TreeItem, TreeNode& n, const std::string& text) {
                if (n.leafOrFolder == NodeKind::Leaf) leaves.push_back(text);
                return 0;
            }, true);
            std::sort(leaves.begin(), leaves.end());
            EXPECT_EQ(leaves, c.listed) << c.name << (tree == &picker ? " (picker)" : " (page)");
        }
    }

    // Deleting a folder that is a link removes the link, not what it shows.
    fs::remove_all(root);
    WriteMacro(dir / "shared" / "s.mck");
    fs::create_directories(root);
    fs::create_directory_symlink(dir / "shared", root / "one");
    // Deleting the linked folder one removes only the link, and s.mck in the shared folder it
    // points to stays.
    MacroLibrary lib(data, {true, 0});
    lib.FillTree();
    lib.Tree().Select(FindTop(lib, "one"));
    dialogs.Answer("yes");
    lib.Delete();
    EXPECT_FALSE(fs::exists(root / "one"));
    EXPECT_TRUE(fs::exists(dir / "shared" / "s.mck"));
}
