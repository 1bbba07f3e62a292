#include "base/FileIo.h"
#include "macro/MacroList.h"
#include "profile/ProfileCodec.h"
#include "profile/StateFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace vorla;
namespace fs = std::filesystem;

namespace {

std::vector<uint8_t> ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void WriteAll(const fs::path& p, const std::vector<uint8_t>& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

class StateFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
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
    EXPECT_EQ(p.reserved8[5], uint8_t(5 * 7 + 0x101));

    std::vector<uint8_t> again(2148);
    EncodeProfile(p, again.data());
    EXPECT_EQ(again, bytes); // reserved bytes survive byte for byte
}

TEST_F(StateFilesTest, LoadSkipsBadSlotsAndRefusesWrongSizes) {
    const auto sample = ReadAll(kFixtures / "pro_sample.dct");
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
        list.Add(ProfileFile{});
        EXPECT_EQ(LoadProfiles(list, folder), c.loaded) << c.name;
        EXPECT_EQ(list.Count(), size_t(c.loaded)) << c.name;
    }
    fs::remove(dir / "pro.dct");
    ProfileList list;
    EXPECT_EQ(LoadProfiles(list, folder), 0);
}

TEST_F(StateFilesTest, SaveLeavesOutIdZeroAndMovesLaterOnesUp) {
    const auto sample = ReadAll(kFixtures / "pro_sample.dct");
    WriteAll(dir / "pro.dct", sample);
    ProfileList list;
    ASSERT_EQ(LoadProfiles(list, folder), 4);
    list.profiles[1]->dwID = 0;
    ASSERT_TRUE(SaveProfiles(list, folder));
    const auto saved = ReadAll(dir / "pro.dct");
    ASSERT_EQ(saved.size(), kProDctSize);
    // slots: 0x101, 0x104, 0x105, then two zero slots
    EXPECT_EQ(DecodeProfile(saved.data() + 2148).dwID, 0x104u);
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
    EXPECT_FALSE(SaveProfiles(list, folder + "missing/"));
    EXPECT_FALSE(fs::exists(dir / "missing"));
}

TEST_F(StateFilesTest, CurrentId) {
    EXPECT_EQ(ReadCurrentId(folder), 0u);
    WriteAll(dir / "curid.dct", {});
    EXPECT_EQ(ReadCurrentId(folder), 0u);
    ProfileList list;
    EXPECT_FALSE(SaveCurrentId(list, folder)); // no current profile: nothing written
    list.current = list.Add(ProfileFile{});
    list.current->dwID = 0x00ABCDEF;
    ASSERT_TRUE(SaveCurrentId(list, folder));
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
    ASSERT_TRUE(SaveMacroSnapshot(folder));
    const auto bytes = ReadAll(dir / "mac.dct");
    ASSERT_EQ(bytes.size(), kMacDctSize);
    EXPECT_EQ(bytes[20], 'a');
    EXPECT_EQ(bytes[834 + 20], 'b');
    EXPECT_TRUE(std::all_of(bytes.begin() + 2 * 834, bytes.end(), [](uint8_t x) { return x == 0; }));
}
