/*
 * Checks the .cjg profile export and import. BuildProfileFile lays out one encoded 2148-byte
 * profile followed by ten 834-byte macro slots. It fills the slots with the macros that the
 * profile's macro buttons point at, in button order, and reports the buttons whose macros did not
 * fit. ImportProfileWithDialog and ImportProfileFile read such a file into a current profile and
 * copy its macros into the library under free names. Refused files leave the profile untouched.
 */
#include "platform/FileIo.h"
#include "macro/MacroCodec.h"
#include "macro/MacroList.h"
#include "profile/CjgFile.h"
#include "profile/ProfileCodec.h"
#include "platform/RecordingDialogs.h"
#include "tests/support/TestFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace vorla;
namespace fs = std::filesystem;

namespace {

class CjgTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = testsupport::TestFolder("vorla-cjg-");
        fs::create_directories(dir / "data");
        data = (dir / "data").string() + "/";
        // The macro list is global state shared with the code under test, so it is emptied here
        // and in TearDown to keep one test's macros out of the next.
        MacroList().Clear();
        // Message and file dialogs go to the recorder: Answer queues the path a file dialog
        // returns, and Boxes lists what was shown.
        SetDialogs(&dialogs);
        profile.dwMagic = ProfileMagic;
        profile.dwID = 0x42;
        SetProfileName(profile, "Mine");
    }
    void TearDown() override {
        // The hook is removed before the recorder, a fixture member, is destroyed.
        SetDialogs(nullptr);
        MacroList().Clear();
        fs::remove_all(dir);
    }
    uint32_t AddMacroToList(const std::string& name) {
        MacroRecord r = NewMacroRecord(name);
        // One event makes the macro non-empty. The id that the list assigns is returned for
        // binding.
        r.Events[0] = {0x41, 1, 10};
        r.Macro_Buffer_ID = 6;
        return MacroList().Add(r)->dwID;
    }
    void BindMacro(int mode, int key, uint32_t id) {
        // This function id marks the button as a macro button, and dwMacroID names the macro the
        // export looks up.
        profile.Keys[mode][key].dwFunID = 0x05000000;
        profile.Keys[mode][key].dwMacroID = id;
    }
    // Only boxes of kind "message" count, so the refusals below can be compared as a list of
    // texts.
    std::vector<std::string> Messages() {
        std::vector<std::string> out;
        for (const auto& b : dialogs.Boxes())
            if (b.kind == "message") out.push_back(b.text);
        return out;
    }

    fs::path dir;
    std::string data;
    RecordingDialogs dialogs;
    ProfileFile profile{};
};

} // namespace

TEST_F(CjgTest, ExportWithoutMacrosIsProfileThenZeros) {
    const auto bytes = BuildProfileFile(profile);
    // The size is the profile plus ten macro slots: 2148 + 10 × 834 = 10488. With no macro
    // buttons, every slot is zero.
    ASSERT_EQ(bytes.size(), 10488u);
    std::vector<uint8_t> expected(2148);
    EncodeProfile(profile, expected.data());
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), bytes.begin()));
    EXPECT_TRUE(std::all_of(bytes.begin() + 2148, bytes.end(), [](uint8_t b) { return b == 0; }));
}

TEST_F(CjgTest, SharedMacroTravelsTwiceAndTenSlotsAtMost) {
    const uint32_t id = AddMacroToList("Spray");
    BindMacro(0, 1, id);
    BindMacro(2, 9, id);
    // 0xDEAD names no macro in the list, so this button is skipped rather than given an empty
    // slot.
    BindMacro(1, 0, 0xDEAD); // deleted macro: no slot
    auto bytes = BuildProfileFile(profile);
    // A macro bound to two buttons fills one slot per button, so slots 0 and 1 both hold it and
    // slot 2 stays zero.
    EXPECT_EQ(DecodeMacro(bytes.data() + 2148).dwID, id);
    EXPECT_EQ(DecodeMacro(bytes.data() + 2148 + 834).dwID, id);
    EXPECT_EQ(DecodeMacro(bytes.data() + 2148 + 2 * 834).dwMagicNumber, 0u);

    // Ten more macro buttons make twelve candidates, since mode 1 button 0 now points at a real
    // macro. Only ten fit, and the file does not grow.
    for (int k = 0; k < 10; ++k) BindMacro(1, k, AddMacroToList("m" + std::to_string(k)));
    bytes = BuildProfileFile(profile);
    EXPECT_EQ(bytes.size(), 10488u); // nothing beyond the ten slots
    EXPECT_EQ(DecodeMacro(bytes.data() + 2148 + 9 * 834).dwMagicNumber, MacroMagic);
}

// The file holds ten macros; the buttons whose macros did not fit are named,
// in button order, so the export can say which were left out.
TEST_F(CjgTest, ExportNamesTheMacroButtonsThatDidNotFit) {
    struct Case {
        const char* name;
        int buttons;   // macro buttons, mode by mode, button by button
        int deletedAt; // this button's macro no longer exists (-1: none)
        std::vector<std::pair<int, int>> leftOut;
    } cases[] = {
        {"ten fit", 10, -1, {}},
        {"twelve: the last two are left out", 12, -1, {{1, 0}, {1, 1}}},
        {"a deleted macro takes no slot", 12, 3, {{1, 1}}},
    };
    // The profile is reset for each case, but the macro list is not, so each case adds fresh
    // macros with new ids.
    for (const Case& c : cases) {
        profile = ProfileFile{};
        std::vector<uint32_t> ids;
        // Button i is mode i / 10, button i % 10, so the eleventh and twelfth are (1, 0) and (1,
        // 1). With button 3 deleted, only eleven need slots and just (1, 1) is left out.
        for (int i = 0; i < c.buttons; ++i) {
            const uint32_t id = i == c.deletedAt ? 0xDEAD : AddMacroToList("m" + std::to_string(i));
            BindMacro(i / 10, i % 10, id);
            ids.push_back(id);
        }
        std::vector<LeftOutMacro> leftOut;
        const auto bytes = BuildProfileFile(profile, &leftOut);
        EXPECT_EQ(bytes.size(), kCjgSize) << c.name;
        ASSERT_EQ(leftOut.size(), c.leftOut.size()) << c.name;
        for (size_t i = 0; i < leftOut.size(); ++i) {
            EXPECT_EQ(std::make_pair(leftOut[i].mode, leftOut[i].button), c.leftOut[i]) << c.name;
            // Each left-out entry carries the id bound to its button, found through the same
            // index, mode × 10 + button.
            EXPECT_EQ(leftOut[i].macroId, ids[size_t(c.leftOut[i].first * 10 + c.leftOut[i].second)]) << c.name;
        }
    }
}

TEST_F(CjgTest, ExportThenImportOnTheSameMachine) {
    MacroLibrary lib(data, {false, 0});
    MacroRecord r = NewMacroRecord("Spray");
    r.Events[0] = {0x41, 1, 10};
    const uint32_t id = lib.AddMacro(r)->dwID;
    BindMacro(0, 1, id);
    BindMacro(2, 9, id);
    const std::string file = (dir / "p.cjg").string();
    // The queued path answers the save dialog. The same path is queued again below for the open
    // dialog.
    dialogs.Answer(file);
    ASSERT_TRUE(ExportProfileWithDialog(nullptr, profile));

    ProfileFile current{};
    current.dwMagic = ProfileMagic;
    current.dwID = 0x99;
    dialogs.Answer(file);
    ASSERT_TRUE(ImportProfileWithDialog(nullptr, current, lib));
    EXPECT_EQ(current.dwID, 0x99u); // keeps its own id
    // The name comes from the file, not from the current profile.
    EXPECT_EQ(ProfileName(current), "Mine");
    // Two buttons, two copies, both with free names; the original stays.
    EXPECT_EQ(MacroList().Count(), 3u);
    const MacroRecord* a = MacroList().FindById(current.Keys[0][1].dwMacroID);
    const MacroRecord* b = MacroList().FindById(current.Keys[2][9].dwMacroID);
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    // Copies are numbered in button order, mode 0 before mode 2, and the original "Spray" keeps
    // its name.
    EXPECT_EQ(MacroName(*a), "Spray (2)");
    EXPECT_EQ(MacroName(*b), "Spray (3)");
    EXPECT_EQ(a->Macro_Buffer_ID, 0u);
    // Each copy is also saved as a .mck file under the library's root.
    EXPECT_TRUE(fs::exists(fs::path(lib.Root()) / "Spray (3).mck"));
}

TEST_F(CjgTest, ImportRefusalsLeaveTheProfileAlone) {
    MacroLibrary lib(data, {false, 0});
    ProfileFile current{};
    current.dwMagic = ProfileMagic;
    current.dwID = 5;
    // This copy lets the byte comparison after each refusal prove that nothing in the profile
    // changed.
    const ProfileFile before = current;

    // Bytes 4 to 7 hold the profile id and byte 0 begins the magic, so zeroing the one or flipping
    // a bit of the other spoils an otherwise valid export. A missing path and an empty file get
    // messages of their own.
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        bool create;
        const char* message;
    } cases[] = {
        {"missing", {}, false, "Open macro file failed"},
        {"empty", {}, true, "Open profile failed."},
        {"id zero", [&] { auto b = BuildProfileFile(profile); b[4] = b[5] = b[6] = b[7] = 0; return b; }(), true,
         "This is not a valid profile"},
        {"bad magic", [&] { auto b = BuildProfileFile(profile); b[0] ^= 1; return b; }(), true,
         "This is not a valid profile"},
    };
    for (auto& c : cases) {
        // Cleared per case so that Messages holds only this case's box.
        dialogs.Clear();
        const fs::path p = dir / (std::string(c.name) + ".cjg");
        if (c.create) std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(c.bytes.data()), std::streamsize(c.bytes.size()));
        dialogs.Answer(p.string());
        EXPECT_FALSE(ImportProfileWithDialog(nullptr, current, lib)) << c.name;
        EXPECT_EQ(Messages(), std::vector<std::string>{c.message}) << c.name;
        // The comparison covers every byte, reserved ones included.
        EXPECT_EQ(0, memcmp(&current, &before, sizeof current)) << c.name;
    }
}

TEST_F(CjgTest, ShortFileCountsAsZeroAndZeroSlotIsNoMacro) {
    MacroLibrary lib(data, {false, 0});
    // A macro button with id 0, which must not take a slot.
    BindMacro(0, 0, 0); // a macro button with id 0: must not take an empty slot
    auto bytes = BuildProfileFile(profile);
    // Cutting the file to 3000 bytes keeps the profile, all of the first slot and 18 bytes of the
    // second. The import counts the missing bytes as zeros.
    bytes.resize(3000);
    const fs::path p = dir / "short.cjg";
    std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    ProfileFile current{};
    current.dwID = 8;
    // Without a dialog the import reports Ok. It adds no macro because every slot is empty, and it
    // leaves the current id alone.
    EXPECT_EQ(ImportProfileFile(p.string(), current, lib), CjgImportResult::Ok);
    EXPECT_EQ(MacroList().Count(), 0u);
    EXPECT_EQ(current.dwID, 8u);
}
