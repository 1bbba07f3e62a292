// Every vorlactl command reads its options the same way: what it does not
// take is a usage error naming the option, a value may follow with a blank
// or '=', and "--" ends the options.
#include "tests/support/RunCommand.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;
using testsupport::RunCommand;

namespace {

TEST(CliOptions, EveryCommandRefusesWhatItDoesNotTake) {
    const fs::path data = fs::temp_directory_path() / "vorla-cli-options";
    fs::remove_all(data);
    fs::create_directories(data);
    const std::string dataDir = " --data-dir " + data.string();
    struct Row {
        std::string args;
        int status;
        std::string says;
    };
    const Row rows[] = {
        {"config --verbose", 2, "vorlactl config: unknown option '--verbose'"},
        {"config --json=yes", 2, "--json takes no value"},
        {"profile list --frobnicate" + dataDir, 2, "vorlactl profile: unknown option '--frobnicate'"},
        {"profile list --app-dir", 2, "--app-dir needs a value"},
        {"macro list --apply" + dataDir, 2, "vorlactl macro: unknown option '--apply'"},
        {"device find --force", 2, "vorlactl device: unknown option '--force'"},
        {"device watch --count", 2, "--count needs a value"},
        {"udev-rule --json", 2, "vorlactl udev-rule: unknown option '--json'"},
        {"vmouse show --force", 2, "vorlactl vmouse: unknown option '--force'"},
        // Values with '=' or a blank; "--" makes the rest words.
        {"profile list --data-dir=" + data.string(), 0, "* 1"},
        {"profile list" + dataDir + " --json", 0, "\"current\""},
        {"profile list" + dataDir + " -- --json", 2, "usage: vorlactl profile"},
    };
    for (const Row& r : rows) {
        const auto out = RunCommand(VORLA_BIN_DIR "/vorlactl " + r.args + " 2>&1");
        EXPECT_EQ(out.status, r.status) << r.args << "\n" << out.out;
        EXPECT_NE(out.out.find(r.says), std::string::npos) << r.args << "\n" << out.out;
    }
    fs::remove_all(data);
}

// Output that cannot be written (a full disk, a closed pipe) is a failure:
// the command says so and ends with status 1 instead of 0 with the answer lost.
TEST(CliOptions, OutputThatCannotBeWrittenFailsTheCommand) {
    const fs::path data = fs::temp_directory_path() / "vorla-cli-output";
    fs::remove_all(data);
    fs::create_directories(data);
    const std::string dataDir = " --data-dir " + data.string();
    for (const std::string& args : {"profile show 1 --json" + dataDir, "profile list" + dataDir, "macro list" + dataDir,
                                   std::string("config --json"), std::string("--help")}) {
        const auto out = RunCommand(VORLA_BIN_DIR "/vorlactl " + args + " 2>&1 >/dev/full");
        EXPECT_EQ(out.status, 1) << args << "\n" << out.out;
        EXPECT_NE(out.out.find("the output could not be written"), std::string::npos)
            << args << "\n" << out.out;
    }
    fs::remove_all(data);
}

} // namespace
