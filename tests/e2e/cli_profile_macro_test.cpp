// vorlactl profile / macro on a temporary DataFolder.
#include "macro/MacroFile.h"
#include "macro/MacroList.h"
#include "profile/CjgFile.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sys/wait.h>
#include <string>

namespace fs = std::filesystem;
using namespace vorla;

namespace {

struct Result {
    int status;
    std::string out;
};

class CliTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("vorla-cli-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir);
        fs::create_directories(dir / "data");
    }
    void TearDown() override { fs::remove_all(dir); }

    Result Run(const std::string& args) {
        const std::string cmd = std::string(VORLA_BIN_DIR) + "/vorlactl " + args + " --app-dir " + VORLA_TEST_DATA +
                                "/profile/product --data-dir " + (dir / "data").string() + " 2>&1";
        FILE* p = popen(cmd.c_str(), "r");
        std::string out;
        std::array<char, 512> buf{};
        while (p && fgets(buf.data(), int(buf.size()), p)) out += buf.data();
        const int status = p ? pclose(p) : -1;
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
    }
    fs::path dir;
};

} // namespace

TEST_F(CliTest, ProfileResetCreatesStateFilesAndShowReadsThem) {
    EXPECT_EQ(Run("profile list").status, 0);
    EXPECT_FALSE(fs::exists(dir / "data" / "pro.dct")); // listing writes nothing

    Result r = Run("profile reset 2");
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(fs::file_size(dir / "data" / "pro.dct"), 10740u);
    EXPECT_EQ(fs::file_size(dir / "data" / "curid.dct"), 4u);

    r = Run("profile show 2 --json");
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("\"number\": 2"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\"x\": 1000"), std::string::npos) << r.out;

    EXPECT_EQ(Run("profile show 9").status, 1);
    EXPECT_EQ(Run("profile").status, 2);
}

TEST_F(CliTest, ProfileExportImportRoundTrip) {
    ASSERT_EQ(Run("profile reset 1").status, 0);
    const std::string file = (dir / "p.cjg").string();
    Result r = Run("profile export 1 " + file);
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(fs::file_size(file), kCjgSize);
    r = Run("profile import " + file + " 3");
    ASSERT_EQ(r.status, 0) << r.out;

    std::ofstream(dir / "bad.cjg") << "not a profile";
    r = Run("profile import " + (dir / "bad.cjg").string());
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("This is not a valid profile"), std::string::npos) << r.out;
}

TEST_F(CliTest, MacroImportListShowExport) {
    MacroRecord m = NewMacroRecord("Burst");
    m.Events[0] = {0x41, 1, 30};
    m.Events[1] = {0x41, 0, 0};
    int err = 0;
    ASSERT_TRUE(WriteMacroFile((dir / "Burst.mck").string(), m, err));

    Result r = Run("macro import " + (dir / "Burst.mck").string());
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_TRUE(fs::exists(dir / "data" / "Mac" / "Burst.mck"));

    r = Run("macro list");
    EXPECT_NE(r.out.find("2 events  Burst"), std::string::npos) << r.out;
    r = Run("macro show burst --json");
    EXPECT_NE(r.out.find("\"delay\": 30"), std::string::npos) << r.out;
    r = Run("macro export Burst " + (dir / "out.mck").string());
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(fs::file_size(dir / "out.mck"), 834u);

    std::ofstream(dir / "junk.mck") << std::string(834, 'j');
    r = Run("macro import " + (dir / "junk.mck").string());
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("This is not a valid macro file."), std::string::npos) << r.out;
}
