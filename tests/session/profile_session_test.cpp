// The profile session every program of a data folder uses: each step's
// result on real files in a scratch data folder, with the product's texts.
#include "app/DataFolderLock.h"
#include "app/TextTable.h"
#include "device/DeviceState.h"
#include "macro/MacroList.h"
#include "profile/ProfileCodec.h"
#include "profile/StateFiles.h"
#include "session/ProfileSession.h"
#include "tests/support/DeviceConfig.h"
#include "tests/support/TestFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace vorla {
namespace {

namespace fs = std::filesystem;

// Runs each session against a new scratch data folder. data is that folder with a trailing slash,
// the form that ProfileSession, LoadProfiles and ReadCurrentId are given here.
class ProfileSessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::LoadDeviceConfig("");
        dir = testsupport::TestFolder("vorla-session-");
        data = dir.string() + "/";
        // MacroList is shared between tests, so it is emptied before and after each one.
        MacroList().Clear();
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
        MacroList().Clear();
        // RestoreDefaults sets the global g_bRestore; resetting it keeps the flag from reaching
        // later tests.
        g_bRestore = false;
    }
    // Five saved profiles named A..E, profile 2 current.
    void SaveFive() {
        // Open(true) on an empty folder gives new profiles. After naming them and making index 1
        // current, Save writes pro.dct for later sessions to load.
        ProfileSession s(data);
        ASSERT_TRUE(s.Open(true).Ok());
        for (int i = 0; i < kProfileCount; ++i) SetProfileName(*s.At(i), std::string(1, char('A' + i)));
        s.List().current = s.At(1);
        ASSERT_TRUE(s.Save().Ok());
    }
    std::string NameOnDisk(int index) {
        // Loads pro.dct into a fresh list, so the result shows what is on disk and not what a
        // session holds. An index past the list gives an empty name.
        ProfileList list;
        LoadProfiles(list, data);
        return size_t(index) < list.Count() ? ProfileName(*list.profiles[size_t(index)]) : "";
    }
    fs::path dir;
    std::string data;
};

TEST_F(ProfileSessionTest, OpenTellsWhatItFound) {
    struct Row {
        const char* name;
        const char* proDct; // null: no file
        bool ok;
        const char* told;   // part of the text; "" nothing to tell
        bool movedAside;
    };
    const Row rows[] = {
        {"no pro.dct: five new profiles", nullptr, true, "", false},
        {"garbage", "not a profile file", true, "pro.dct.bad", true},
    };
    // Each row starts from an empty folder, which holds a pro.dct with the given bytes when the
    // row has any.
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        fs::remove_all(dir);
        fs::create_directories(dir);
        if (r.proDct) std::ofstream(dir / "pro.dct") << r.proDct;
        ProfileSession s(data);
        const Step step = s.Open(true);
        EXPECT_EQ(step.Ok(), r.ok);
        // Finding an empty string always succeeds, so for rows with nothing to tell only the next
        // check, that the text is empty, can fail.
        EXPECT_NE(step.text.find(r.told), std::string::npos) << step.text;
        EXPECT_EQ(std::string(r.told).empty(), step.text.empty()) << step.text;
        EXPECT_EQ(fs::exists(dir / "pro.dct.bad"), r.movedAside);
        // Both rows end with a full set of profiles, the garbage row too, after its file is moved
        // to pro.dct.bad.
        EXPECT_EQ(s.List().Count(), size_t(kProfileCount));
    }
}

TEST_F(ProfileSessionTest, ReadingMovesNothingAside) {
    std::ofstream(dir / "pro.dct") << "garbage";
    ProfileSession s(data);
    EXPECT_TRUE(s.Open(false).Ok());
    EXPECT_TRUE(fs::exists(dir / "pro.dct"));
    EXPECT_FALSE(fs::exists(dir / "pro.dct.bad"));
    // The first save keeps it aside before it writes.
    EXPECT_TRUE(s.Save().Ok());
    EXPECT_TRUE(fs::exists(dir / "pro.dct.bad"));
}

TEST_F(ProfileSessionTest, RenameFitsTheNameAndSaves) {
    SaveFive();
    struct Row {
        const char* name;
        std::string typed;
        StepKind kind;
        std::string stored; // what the profile and pro.dct hold afterwards
        bool told;          // Done with a note
    };
    const std::string nineteen(19, 'x');
    const std::string smile = "\xF0\x9F\x98\x80"; // one code point, two UTF-16 units
    // Names are fitted to 19 UTF-16 units. Twenty-one characters become 19, with a note. 18 a's
    // plus the emoji make 20 units, so the whole pair is dropped and 18 remain. 17 plus 2 is
    // exactly 19, so that name fits.
    const Row rows[] = {
        {"plain", "Work", StepKind::Done, "Work", false},
        {"19 characters", nineteen, StepKind::Done, nineteen, false},
        {"cut at 19", nineteen + "yz", StepKind::Done, nineteen, true},
        {"a pair is never split", std::string(18, 'a') + smile, StepKind::Done, std::string(18, 'a'), true},
        {"a pair that fits", std::string(17, 'a') + smile, StepKind::Done, std::string(17, 'a') + smile, false},
        {"empty", "", StepKind::Refused, "Work", false},
        {"blank", "   ", StepKind::Refused, "Work", false},
        {"not UTF-8", "a\xFF", StepKind::Refused, "Work", false},
    };
    ProfileSession s(data);
    ASSERT_TRUE(s.Open(true).Ok());
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // Before each refused row the name goes back to Work, so the row can check that a refusal
        // leaves both the profile and pro.dct unchanged.
        if (r.kind != StepKind::Done) {
            ASSERT_TRUE(s.Rename(0, "Work").Ok());
        }
        const Step step = s.Rename(0, r.typed);
        EXPECT_EQ(step.kind, r.kind) << step.text;
        // A note is expected for a cut name and for every refusal.
        EXPECT_EQ(!step.text.empty(), r.told || r.kind != StepKind::Done) << step.text;
        EXPECT_EQ(ProfileName(*s.At(0)), r.stored);
        // Matching the disk shows that each accepted Rename also saved pro.dct.
        EXPECT_EQ(NameOnDisk(0), r.stored);
    }
}

TEST_F(ProfileSessionTest, SwitchingTheCurrentProfileSavesOnlyWhichOne) {
    SaveFive();
    ProfileSession s(data);
    ASSERT_TRUE(s.Open(true).Ok());
    EXPECT_EQ(s.CurrentIndex(), 1);
    // This edit is never saved; the check below shows that SelectCurrent writes only the current
    // id, not the profiles.
    SetProfileName(*s.At(0), "unsaved edit");
    ASSERT_TRUE(s.SelectCurrent(3).Ok());
    EXPECT_EQ(ReadCurrentId(data), s.At(3)->dwID);
    EXPECT_EQ(NameOnDisk(0), "A");
    // An index past the profiles is refused, not clamped.
    EXPECT_EQ(s.SelectCurrent(7).kind, StepKind::Refused);
}

TEST_F(ProfileSessionTest, RestoringDefaultsPreparesTheWrite) {
    SaveFive();
    ProfileSession s(data);
    ASSERT_TRUE(s.Open(true).Ok());
    const uint32_t id = s.At(1)->dwID;
    g_bRestore = false;
    // A level other than the default shows that the reset sets it back.
    g_nCurDpiLevel = 4;
    ASSERT_TRUE(s.RestoreDefaults(1).Ok());
    EXPECT_TRUE(g_bRestore);
    EXPECT_EQ(g_nCurDpiLevel, 1); // DEFLEVEL of the sensor
    EXPECT_EQ(s.At(1)->dwID, id); // a reset keeps the profile's id
    // The reset also replaces the saved name.
    EXPECT_NE(ProfileName(*s.At(1)), "B");
}

TEST_F(ProfileSessionTest, ExportNeverWritesOverWhatItMustNot) {
    SaveFive();
    ProfileSession s(data);
    ASSERT_TRUE(s.Open(false).Ok());
    // Targets for the refusals: an existing file, a folder with the export's extension, and a
    // read-only file.
    std::ofstream(dir / "old.cjg") << "old";
    fs::create_directories(dir / "folder.cjg");
    std::ofstream(dir / "readonly.cjg") << "keep";
    fs::permissions(dir / "readonly.cjg", fs::perms::owner_read);
    struct Row {
        const char* name;
        fs::path target;
        bool replace;
        bool ok;
        const char* why;
    };
    const Row rows[] = {
        {"a new file", dir / "new.cjg", false, true, ""},
        {"an existing file", dir / "old.cjg", false, false, "exists"},
        {"an existing file, replaced", dir / "old.cjg", true, true, ""},
        {"pro.dct", dir / "pro.dct", true, false, "never written over"},
        {"curid.dct", dir / "curid.dct", true, false, "never written over"},
        {"a folder", dir / "folder.cjg", true, false, "is a folder"},
        {"a read-only file", dir / "readonly.cjg", true, false, "read-only"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const Step step = s.Export(r.target.string(), 0, r.replace);
        EXPECT_EQ(step.Ok(), r.ok) << step.why;
        // An empty why matches any reason, so for successful rows only Ok is checked.
        EXPECT_NE(step.why.find(r.why), std::string::npos) << step.why;
        if (!r.ok) {
            // Every refusal shows the same text; only why tells the reasons apart.
            EXPECT_EQ(step.text, "Create profile failed.");
        }
    }
    // The export has the fixed profile-file size, and pro.dct keeps its size because replacing it
    // was refused.
    EXPECT_EQ(fs::file_size(dir / "new.cjg"), kCjgSize);
    EXPECT_EQ(fs::file_size(dir / "pro.dct"), kProDctSize);
    EXPECT_EQ(testsupport::FileText(dir / "readonly.cjg"), "keep");
    // Windows removes no read-only file.
    fs::permissions(dir / "readonly.cjg", fs::perms::owner_read | fs::perms::owner_write);
}

// Each question of the merge, asked and unasked, on real files: another
// program (a second session) saves between this session's read and save.
TEST_F(ProfileSessionTest, MergeAsksOnlyForAProfileBothChanged) {
    SaveFive();
    struct Row {
        const char* name;
        bool mineEdits, theirsEdit;
        int answer; // -1: unasked (the default), 0 no, 1 yes
        std::string expected;
        bool asked;
    };
    const Row rows[] = {
        {"only the other program", false, true, -1, "theirs", false},
        {"only this one", true, false, -1, "mine", false},
        {"both, unasked: ours is kept", true, true, -1, "mine", false},
        {"both, take theirs", true, true, 1, "theirs", true},
        {"both, keep ours", true, true, 0, "mine", true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // A new session for each row, opened before the other program saves, so its view is older
        // than the disk.
        ProfileSession mine(data);
        ASSERT_TRUE(mine.Open(true).Ok());
        if (r.mineEdits) SetProfileName(*mine.At(2), "mine");
        {
            // This session and its saved Rename are finished before mine syncs.
            ProfileSession other(data);
            ASSERT_TRUE(other.Open(true).Ok());
            if (r.theirsEdit) {
                ASSERT_TRUE(other.Rename(2, "theirs").Ok());
            }
        }
        SyncAnswers answers;
        // With askUser false, Sync decides without returning a question; this is the unasked case.
        answers.askUser = r.answer >= 0;
        bool asked = false;
        // Sync returns a Question step until every question has an answer; each answer is recorded
        // and Sync is called again.
        for (;;) {
            const Step step = mine.Sync(answers);
            if (step.kind != StepKind::Question) break;
            asked = true;
            EXPECT_EQ(step.ask, Ask::ProfileChanged);
            EXPECT_EQ(step.profile, 2);
            // For a profile changed on both sides the default answer is no.
            EXPECT_FALSE(step.defaultYes);
            answers.Answer(step, r.answer == 1);
        }
        EXPECT_EQ(asked, r.asked);
        EXPECT_EQ(ProfileName(*mine.At(2)), r.expected);
        ASSERT_TRUE(mine.Save().Ok());
        EXPECT_EQ(NameOnDisk(2), r.expected);
        // Rename saves, so the disk holds C again before the next row opens its sessions.
        ASSERT_TRUE(mine.Rename(2, "C").Ok()); // back for the next row
    }
}

TEST_F(ProfileSessionTest, ProfilesThatReplacedTheOnlyGoodCopyAreNotTakenUnasked) {
    SaveFive();
    ProfileSession mine(data);
    ASSERT_TRUE(mine.Open(true).Ok());
    // pro.dct turns into garbage; another program then makes five new ones.
    std::ofstream(dir / "pro.dct", std::ios::trunc) << "garbage";
    // An unreadable file gives this sync nothing to take over and nothing to ask.
    EXPECT_TRUE(mine.Sync(SyncAnswers{}).Ok());
    {
        ProfileSession other(data);
        ASSERT_TRUE(other.Open(true).Ok());
        // The other session opens the garbage folder with new profiles and saves them as pro.dct.
        ASSERT_TRUE(other.Save().Ok());
    }
    // The disk now holds profiles made after the only good copy was lost, so Sync asks about them,
    // with yes as the default.
    const Step question = mine.Sync(SyncAnswers{});
    ASSERT_EQ(question.kind, StepKind::Question);
    EXPECT_EQ(question.ask, Ask::ProfilesReplaced);
    EXPECT_TRUE(question.defaultYes);
    // Unasked, ours are saved over them.
    SyncAnswers unasked;
    unasked.askUser = false;
    SyncResult result;
    EXPECT_TRUE(mine.Sync(unasked, &result).Ok());
    // saveOwn tells the caller to write its own profiles; after Save(false), profile 0 on disk is
    // A again.
    EXPECT_TRUE(result.saveOwn);
    ASSERT_TRUE(mine.Save(false).Ok());
    EXPECT_EQ(NameOnDisk(0), "A");
}

TEST_F(ProfileSessionTest, ASaveThatCannotHaveTheLockSaysSo) {
    SaveFive();
    // Holding the data folder lock here means the session finds it taken when it saves.
    DataFolderLock other(data);
    ASSERT_TRUE(other.Held());
    SetText("tc_lock_busy", "Another Vorla program is changing the profiles in %1 (waited %2 s).");
    ProfileSession s(data, 100);
    ASSERT_TRUE(s.Open(true).Ok());
    SetProfileName(*s.At(0), "kept");
    // With the lock held elsewhere, Save ends Refused and shows the tc_lock_busy text.
    const Step step = s.Save();
    EXPECT_EQ(step.kind, StepKind::Refused);
    EXPECT_NE(step.text.find("Another Vorla program"), std::string::npos) << step.text;
    EXPECT_EQ(ProfileName(*s.At(0)), "kept"); // kept for the next save
    // pro.dct still holds A, so nothing was written.
    EXPECT_EQ(NameOnDisk(0), "A");
    // Clearing the text keeps it from later tests.
    SetText("tc_lock_busy", "");
}

TEST_F(ProfileSessionTest, ApplyIsRefusedWithoutTheMouseOrWithTwo) {
    // These texts give each refusal something to show.
    SetText("tc_msg15", "No mouse found");
    SetText("tc_msg36", "Two mice");
    ProfileSession s(data);
    ASSERT_TRUE(s.Open(false).Ok());
    struct Row {
        bool open;
        int count;
        bool ok;
    };
    // Applying needs the mouse open and exactly one present. Open with 1 passes; not open with 0,
    // and open with 2, are refused.
    for (const Row& r : {Row{true, 1, true}, Row{false, 0, false}, Row{true, 2, false}}) {
        const Step step = s.CheckApply(r.open, r.count);
        EXPECT_EQ(step.Ok(), r.ok) << r.open << r.count;
        if (!r.ok) {
            EXPECT_FALSE(step.text.empty());
        }
    }
}

} // namespace
} // namespace vorla
