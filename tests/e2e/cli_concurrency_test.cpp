// Two programs change the data folder at the same moment: every change of
// both lands. Each round starts two real vorlactl processes together.
#include "macro/MacroFile.h"
#include "macro/MacroList.h"
#include "profile/ProfileCodec.h"
#include "profile/StateFiles.h"
#include "tests/support/RunCommand.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <future>

namespace fs = std::filesystem;
using testsupport::CommandResult;
using testsupport::RunCommand;

namespace {

// The folder name includes the test's name, so the two tests never share a data folder. The folder
// is removed both before and after each test.
class CliConcurrency : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("vorla-concurrency-" +
                                           std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir);
        fs::create_directories(dir / "data");
        fs::create_directories(dir / "sys");
        ::setenv("QUORVEL_SYSFS", (dir / "sys").c_str(), 1);
    }
    void TearDown() override {
        ::unsetenv("QUORVEL_SYSFS");
        fs::remove_all(dir);
    }
    std::string Vorlactl(const std::string& args) const {
        return std::string(VORLA_BIN_DIR) + "/vorlactl " + args + " --data-dir " + (dir / "data").string() + " 2>&1";
    }
    // Both command lines at once; their results in order.
    std::pair<CommandResult, CommandResult> Together(const std::string& a, const std::string& b) const {
        // launch::async starts each vorlactl on its own thread, so the two processes overlap. Both
        // futures are waited on before Together returns, so the captured references stay valid.
        auto first = std::async(std::launch::async, [&] { return RunCommand(Vorlactl(a)); });
        auto second = std::async(std::launch::async, [&] { return RunCommand(Vorlactl(b)); });
        // Getting `first` before `second` keeps the results in argument order, whichever process
        // ends first.
        return {first.get(), second.get()};
    }
    std::vector<std::string> Names() const {
        // The names are read back through the library's own loader, in stored order, so names[0]
        // belongs to profile 1.
        vorla::ProfileList list;
        vorla::LoadProfiles(list, (dir / "data").string() + "/");
        std::vector<std::string> out;
        for (const auto& p : list.profiles) out.push_back(vorla::ProfileName(*p));
        return out;
    }
    fs::path dir;
};

TEST_F(CliConcurrency, TwoProfileSetsAtOnceLoseNothing) {
    ASSERT_EQ(RunCommand(Vorlactl("profile reset 1")).status, 0);
    constexpr int kRounds = 40;
    int lost = 0;
    for (int round = 0; round < kRounds; ++round) {
        const std::string a = "A" + std::to_string(round), b = "B" + std::to_string(round);
        // Two profiles, and in odd rounds the same profile's name and its current mark.
        const auto [ra, rb] = round % 2 ? Together("profile set 1 name " + a, "profile set 1 current")
                                        : Together("profile set 1 name " + a, "profile set 2 name " + b);
        ASSERT_EQ(ra.status, 0) << ra.out;
        ASSERT_EQ(rb.status, 0) << rb.out;
        const std::vector<std::string> names = Names();
        ASSERT_GE(names.size(), 2u);
        // A lost change is counted rather than asserted, so the message gives the total over all
        // rounds. In round 3, for example, names[0] must be "A3".
        if (names[0] != a || (round % 2 == 0 && names[1] != b)) ++lost;
    }
    EXPECT_EQ(lost, 0) << "changes lost in " << kRounds << " rounds";
}

TEST_F(CliConcurrency, TwoImportsOfOneNameGiveOneMacro) {
    // A macro file outside the library: a press and a release of 'A'.
    const fs::path source = dir / "Jump.mck";
    vorla::MacroRecord m = vorla::NewMacroRecord("Jump");
    m.Events[0] = {0x41, 1, 30};
    m.Events[1] = {0x41, 0, 0};
    int err = 0;
    ASSERT_TRUE(vorla::WriteMacroFile(source.string(), m, err));
    for (int round = 0; round < 10; ++round) {
        // Removing Mac each round makes both imports race to create the same file from nothing.
        fs::remove_all(dir / "data" / "Mac");
        const auto [ra, rb] = Together("macro import " + source.string(), "macro import " + source.string());
        // Each true comparison adds 1, so exactly one process must report the import. The status
        // sum of 1 means one process succeeded and the other failed.
        const int imported = (ra.out.find("imported " + source.string()) != std::string::npos) +
                             (rb.out.find("imported " + source.string()) != std::string::npos);
        EXPECT_EQ(imported, 1) << ra.out << "\n" << rb.out;
        EXPECT_EQ(ra.status + rb.status, 1) << ra.out << "\n" << rb.out;
        size_t files = 0;
        // The bool adds 0 or 1, so only .mck files are counted.
        for (const auto& e : fs::directory_iterator(dir / "data" / "Mac")) files += e.path().extension() == ".mck";
        EXPECT_EQ(files, 1u);
    }
}

} // namespace
