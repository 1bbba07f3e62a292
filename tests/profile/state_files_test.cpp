/*
 * Checks the state files kept in one folder. pro.dct holds five 2148-byte profile slots (10740
 * bytes), curid.dct holds the current profile's id in four bytes, and mac.dct holds the macro
 * snapshot. LoadProfiles and BuildProfileList read them; BuildProfileList falls back to five new
 * profiles and can move an unreadable pro.dct aside. SaveProfiles, SaveCurrentId and
 * SaveMacroSnapshot write them and refuse files marked read-only. The global macro list is cleared
 * around each fixture test.
 */
#include "platform/FileIo.h"
#include "macro/MacroList.h"
#include "profile/ProfileCodec.h"
#include "profile/StateFiles.h"
#include "tests/support/Fifo.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>

using namespace vorla;
namespace fs = std::filesystem;

namespace {

// Reads the whole file as bytes. A file that cannot be opened gives an empty vector.
std::vector<uint8_t> ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Truncates first, so a shorter write leaves no old tail behind.
void WriteAll(const fs::path& p, const std::vector<uint8_t>& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

class StateFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Named after the test so that tests do not share a folder. Anything left from an earlier
        // run is removed first.
        dir = fs::temp_directory_path() /
              ("vorla-state-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        folder = dir.string() + "/";
        MacroList().Clear();
    }
    void TearDown() override {
        fs::remove_all(dir);
        MacroList().Clear();
    }
    fs::path dir;
    std::string folder;
};

const fs::path kFixtures = fs::path(VORLA_TEST_DATA) / "profile";

} // namespace

TEST(ProfileCodec, DecodesEveryFieldAtItsOffsetAndKeepsReservedBytes) {
    const auto bytes = ReadAll(kFixtures / "profile_one.bin");
    // One profile record is exactly 2148 bytes.
    ASSERT_EQ(bytes.size(), 2148u);
    const ProfileFile p = DecodeProfile(bytes.data());
    EXPECT_EQ(p.dwMagic, ProfileMagic);
    EXPECT_EQ(p.dwID, 0x101u);
    EXPECT_EQ(ProfileName(p), "One");
    EXPECT_EQ(p.nSilentLevel, 3);
    EXPECT_EQ(p.nMode, 1);
    EXPECT_EQ(p.Keys[1][2].dwFunID, 0x05000000u);
    EXPECT_EQ(p.Keys[1][2].rcLabel[2], 110);
    EXPECT_EQ(p.Keys[1][2].nMatrixIndex, 3);
    EXPECT_EQ(p.Keys[1][2].dwMacroID, 0x123456u);
    EXPECT_EQ(p.ReportRate[0], 0x1000u);
    EXPECT_EQ(p.ReportRate[2], 0x125u);
    EXPECT_EQ(p.SystemMouse[kDoubleClickTime], 550);
    EXPECT_EQ(p.Dpi[1].X, 1600);
    EXPECT_EQ(p.Dpi[7].bDisable, 1);
    EXPECT_EQ(p.swRGB.Parameter2, 4);
    EXPECT_EQ(p.nrRGB.Mode, 2);
    EXPECT_EQ(p.ExtraLighting[2], 7);
    EXPECT_EQ(p.dwSensorID, 0x3050u);
    // The expected reserved byte is 5 × 7 + 0x101 = 292 cut to eight bits, which is 36, so a
    // decoder that zeroed or shifted reserved bytes would fail.
    EXPECT_EQ(p.reserved8[5], uint8_t(5 * 7 + 0x101));

    std::vector<uint8_t> again(2148);
    EncodeProfile(p, again.data());
    EXPECT_EQ(again, bytes); // reserved bytes survive byte for byte
}

TEST_F(StateFilesTest, LoadSkipsBadSlotsAndRefusesWrongSizes) {
    const auto sample = ReadAll(kFixtures / "pro_sample.dct");
    // The sample is a full pro.dct whose third slot has a bad magic, so four of its five slots
    // load.
    ASSERT_EQ(sample.size(), kProDctSize);

    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        int loaded;
    } cases[] = {
        {"third slot bad magic", sample, 4},
        {"one byte short", std::vector<uint8_t>(sample.begin(), sample.end() - 1), 0},
        {"one byte long", [&] { auto b = sample; b.push_back(0); return b; }(), 0},
        {"all zero", std::vector<uint8_t>(kProDctSize, 0), 0},
    };
    for (auto& c : cases) {
        WriteAll(dir / "pro.dct", c.bytes);
        ProfileList list;
        // The list starts with one entry, and Count matching the loaded number shows that loading
        // replaces the list rather than appending to it, even when nothing loads.
        list.Add(ProfileFile{});
        EXPECT_EQ(LoadProfiles(list, folder), c.loaded) << c.name;
        EXPECT_EQ(list.Count(), size_t(c.loaded)) << c.name;
    }
    fs::remove(dir / "pro.dct");
    ProfileList list;
    // A missing pro.dct loads nothing.
    EXPECT_EQ(LoadProfiles(list, folder), 0);
}

TEST_F(StateFilesTest, SaveLeavesOutIdZeroAndMovesLaterOnesUp) {
    const auto sample = ReadAll(kFixtures / "pro_sample.dct");
    WriteAll(dir / "pro.dct", sample);
    ProfileList list;
    ASSERT_EQ(LoadProfiles(list, folder), 4);
    // Zeroing the second profile's id drops it from the save. 0x104 moves from the third slot into
    // the second, and the last two slots become zero.
    list.profiles[1]->dwID = 0;
    ASSERT_TRUE(SaveProfiles(list, folder));
    const auto saved = ReadAll(dir / "pro.dct");
    ASSERT_EQ(saved.size(), kProDctSize);
    // slots: 0x101, 0x104, 0x105, then two zero slots
    EXPECT_EQ(DecodeProfile(saved.data() + 2148).dwID, 0x104u);
    // The first slot is written back byte for byte as it was read.
    EXPECT_TRUE(std::equal(saved.begin(), saved.begin() + 2148, sample.begin()));
    EXPECT_TRUE(std::all_of(saved.begin() + 3 * 2148, saved.end(), [](uint8_t b) { return b == 0; }));
    // No temporary file is left beside it.
    int files = 0;
    for (auto& e : fs::directory_iterator(dir)) files += e.is_regular_file();
    EXPECT_EQ(files, 1);
}

TEST_F(StateFilesTest, SaveIntoMissingFolderKeepsNothingHalfWritten) {
    ProfileList list;
    list.Add(ProfileFile{})->dwID = 1;
    // The save does not create the folder, so nothing is left there.
    EXPECT_FALSE(SaveProfiles(list, folder + "missing/"));
    EXPECT_FALSE(fs::exists(dir / "missing"));
}

TEST_F(StateFilesTest, CurrentId) {
    // Neither a missing nor an empty curid.dct yields an id; both read as 0.
    EXPECT_EQ(ReadCurrentId(folder), 0u);
    WriteAll(dir / "curid.dct", {});
    EXPECT_EQ(ReadCurrentId(folder), 0u);
    ProfileList list;
    EXPECT_FALSE(SaveCurrentId(list, folder)); // no current profile: nothing written
    list.current = list.Add(ProfileFile{});
    list.current->dwID = 0x00ABCDEF;
    ASSERT_TRUE(SaveCurrentId(list, folder));
    // The id is stored in four bytes, lowest first.
    EXPECT_EQ(ReadAll(dir / "curid.dct"), (std::vector<uint8_t>{0xEF, 0xCD, 0xAB, 0x00}));
    EXPECT_EQ(ReadCurrentId(folder), 0x00ABCDEFu);
}

TEST_F(StateFilesTest, MacroSnapshotKeepsOnlyMacrosWithEvents) {
    MacroRecord r = NewMacroRecord("a");
    r.Events[0] = {0x41, 1, 5};
    MacroList().Add(r);
    MacroRecord empty = NewMacroRecord("empty");
    MacroList().Add(empty);
    r.dwID = 0; // id 0 is not kept either
    MacroList().Add(r);
    MacroRecord b = NewMacroRecord("b");
    b.Events[0] = {0x42, 1, 5};
    MacroList().Add(b);
    // Only "a" and "b" have events and non-zero ids, so they take the first two 834-byte slots in
    // list order and the rest of the file is zero. Byte 20 of a slot is where the name starts.
    ASSERT_TRUE(SaveMacroSnapshot(folder));
    const auto bytes = ReadAll(dir / "mac.dct");
    ASSERT_EQ(bytes.size(), kMacDctSize);
    EXPECT_EQ(bytes[20], 'a');
    EXPECT_EQ(bytes[834 + 20], 'b');
    EXPECT_TRUE(std::all_of(bytes.begin() + 2 * 834, bytes.end(), [](uint8_t x) { return x == 0; }));
}

// The list the program works with never holds more than five profiles, and
// a pro.dct that gives no profile is never lost: it is moved aside before a
// save can replace it, and until then no save replaces it.
TEST_F(StateFilesTest, ProfileListIsAtMostFiveAndAnUnreadableProDctIsKept) {
    // A valid five-profile pro.dct to feed the cases. The magic is set so that each slot counts as
    // a profile.
    ProfileList five;
    for (uint32_t id = 0x201; id <= 0x205; ++id) five.Add(ProfileFile{})->dwID = id;
    for (auto& p : five.profiles) p->dwMagic = ProfileMagic;
    ASSERT_TRUE(SaveProfiles(five, folder));
    const auto stored = ReadAll(dir / "pro.dct");
    const auto sample = ReadAll(kFixtures / "pro_sample.dct");

    // Folder and Fifo put something other than a regular file at pro.dct. The size messages count
    // against 5 × 2148 = 10740 bytes.
    enum Kind { Bytes, Folder, Fifo };
    struct Case {
        const char* name;
        Kind kind;
        std::vector<uint8_t> pro;               // for Bytes; empty: no pro.dct
        std::vector<uint8_t> curid;             // empty: no curid.dct
        bool setAside;
        size_t count;
        uint32_t current;                       // 0: one of the new profiles
        const char* unreadable;                 // "" when pro.dct is fine or missing
        const char* keptAs;                     // "" when nothing is moved
    } cases[] = {
        {"nothing stored", Bytes, {}, {}, true, 5, 0, "", ""},
        {"five, no curid.dct", Bytes, stored, {}, true, 5, 0x201, "", ""},
        {"five, curid.dct zero", Bytes, stored, {0, 0, 0, 0}, true, 5, 0x201, "", ""},
        {"five, curid.dct short", Bytes, stored, {0x03, 0x02}, true, 5, 0x201, "", ""},
        {"five, curid.dct names the third", Bytes, stored, {0x03, 0x02, 0, 0}, true, 5, 0x203, "", ""},
        {"a bad slot", Bytes, sample, {}, true, 4, 0x101, "", ""},
        {"one byte long", Bytes, [&] { auto b = stored; b.push_back(7); return b; }(), {}, true, 5, 0,
         "it holds more than 10740 bytes", "pro.dct.bad"},
        {"one byte short", Bytes, std::vector<uint8_t>(stored.begin(), stored.end() - 1), {}, true, 5, 0,
         "it holds 10739 bytes, not 10740", "pro.dct.bad"},
        {"no valid slot", Bytes, std::vector<uint8_t>(kProDctSize, 0), {}, true, 5, 0, "it holds no valid profile",
         "pro.dct.bad"},
        {"a folder", Folder, {}, {}, true, 5, 0, "Is a directory", "pro.dct.bad"},
        {"a FIFO", Fifo, {}, {}, true, 5, 0, "not a regular file", "pro.dct.bad"},
        {"not moved when asked not to", Bytes, std::vector<uint8_t>(10), {}, false, 5, 0, "it holds 10 bytes, not 10740",
         ""},
    };
    for (const Case& c : cases) {
        // Each case starts from an empty folder.
        fs::remove_all(dir);
        fs::create_directories(dir);
        if (c.kind == Folder) fs::create_directory(dir / "pro.dct");
        // On platforms where kFifoAnywhere is false the FIFO case is skipped.
        if (c.kind == Fifo && !testsupport::kFifoAnywhere) continue; // Windows: no FIFO at a path
        if (c.kind == Fifo) {
            ASSERT_TRUE(testsupport::MakeFifo(dir / "pro.dct"));
        }
        if (c.kind == Bytes && !c.pro.empty()) WriteAll(dir / "pro.dct", c.pro);
        if (!c.curid.empty()) WriteAll(dir / "curid.dct", c.curid);

        ProfileList list;
        // The third argument says whether an unreadable pro.dct may be moved aside.
        const StoredProfiles got = BuildProfileList(list, folder, c.setAside);
        EXPECT_EQ(list.Count(), c.count) << c.name;
        // Every case ends with a current profile, even when nothing was loaded.
        ASSERT_NE(list.current, nullptr) << c.name;
        if (c.current) {
            EXPECT_EQ(list.current->dwID, c.current) << c.name;
        } else {
            EXPECT_EQ(got.loaded, 0) << c.name;
        }
        EXPECT_EQ(got.unreadable, c.unreadable) << c.name;
        // keptAs is the full path of the moved-aside file, or empty when nothing was moved.
        EXPECT_EQ(got.keptAs, *c.keptAs ? folder + c.keptAs : std::string()) << c.name;
        // A message is produced exactly when pro.dct was unreadable.
        EXPECT_EQ(UnreadableProfilesMessage(got).empty(), !*c.unreadable) << c.name;
        if (*c.keptAs && c.kind == Bytes) {
            // Only byte cases can be compared; the moved file holds exactly the bytes that were at
            // pro.dct.
            EXPECT_EQ(ReadAll(dir / c.keptAs), c.pro) << c.name;
        }

        // A save now either writes a fresh pro.dct (the old one is out of the
        // way) or refuses and leaves the unreadable one as it was.
        const bool blocked = *c.unreadable && !c.setAside;
        std::string why;
        EXPECT_EQ(SaveProfiles(list, folder, &why), !blocked) << c.name << ": " << why;
        if (blocked) {
            EXPECT_NE(why.find("is not a profile file"), std::string::npos) << c.name;
            EXPECT_EQ(ReadAll(dir / "pro.dct"), c.pro) << c.name;
        }
    }

    // The last case's file, moved now; a second unreadable file does not
    // replace it.
    ProfileList list;
    // The folder still holds the last case's ten-byte pro.dct, which was not moved. Asked now, it
    // becomes pro.dct.bad.
    ASSERT_EQ(BuildProfileList(list, folder, true).keptAs, folder + "pro.dct.bad");
    WriteAll(dir / "pro.dct", {1, 2, 3});
    // The second unreadable file takes the next free name, pro.dct.bad.2, and the first kept file
    // is left as it was.
    const StoredProfiles again = BuildProfileList(list, folder, true);
    EXPECT_EQ(again.keptAs, folder + "pro.dct.bad.2");
    EXPECT_EQ(ReadAll(dir / "pro.dct.bad.2"), (std::vector<uint8_t>{1, 2, 3}));
    EXPECT_EQ(ReadAll(dir / "pro.dct.bad"), std::vector<uint8_t>(10));
}

// The user's marks on the state files hold: a read-only pro.dct or
// curid.dct is refused with the reason and neither file changes (the two are
// saved together); a pro.dct that is a link keeps being one.
TEST_F(StateFilesTest, ReadOnlyStateFilesAreRefusedAndALinkStaysALink) {
    ProfileList five;
    for (uint32_t id = 0x301; id <= 0x305; ++id) five.Add(ProfileFile{})->dwID = id;
    for (auto& p : five.profiles) p->dwMagic = ProfileMagic;
    // A current profile is set so that SaveCurrentId has an id to write.
    five.current = five.profiles[1].get();
    ASSERT_TRUE(SaveProfiles(five, folder));
    ASSERT_TRUE(SaveCurrentId(five, folder));
    const auto pro = ReadAll(dir / "pro.dct"), curid = ReadAll(dir / "curid.dct");
    // Changing an id and the current profile makes any write show up as a change in the files.
    five.profiles[0]->dwID = 0x399;
    five.current = five.profiles[3].get();
    const fs::perms readOnly = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
    for (const char* marked : {"pro.dct", "curid.dct"}) {
        fs::permissions(dir / marked, readOnly);
        std::string why;
        // The && stops after the first refusal. So when only curid.dct is marked, SaveProfiles
        // must refuse on its own for pro.dct to stay as it was.
        EXPECT_FALSE(SaveProfiles(five, folder, &why) && SaveCurrentId(five, folder, &why)) << marked;
        EXPECT_NE(why.find(folder + marked + ": it is marked read-only"), std::string::npos) << why;
        EXPECT_EQ(ReadAll(dir / "pro.dct"), pro) << marked;
        EXPECT_EQ(ReadAll(dir / "curid.dct"), curid) << marked;
        // The owner's write bit is still off, so the refused save did not lift the mark.
        EXPECT_EQ(fs::status(dir / marked).permissions() & fs::perms::owner_write, fs::perms::none) << marked;
        // Write access is given back so that the next pass and the folder's removal can proceed.
        fs::permissions(dir / marked, fs::perms::owner_write, fs::perm_options::add);
    }
#ifndef _WIN32
    fs::create_directories(dir / "dotfiles");
    fs::rename(dir / "pro.dct", dir / "dotfiles" / "pro.dct");
    // A relative link into dotfiles now stands where pro.dct was.
    fs::create_symlink("dotfiles/pro.dct", dir / "pro.dct");
    ProfileList list;
    ASSERT_EQ(BuildProfileList(list, folder, true).loaded, 5);
    list.profiles[4]->dwID = 0x3AA;
    // The save writes through the link, so pro.dct stays a link and the new id shows in the file
    // it points to.
    ASSERT_TRUE(SaveProfiles(list, folder));
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(dir / "pro.dct")));
    ProfileList back;
    ASSERT_EQ(LoadProfiles(back, (dir / "dotfiles").string() + "/"), 5);
    EXPECT_EQ(back.profiles[4]->dwID, 0x3AAu);
#endif
}
