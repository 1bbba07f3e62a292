// vorlactl device and vorlactl vmouse against a private virtual mouse, with
// the bundled product folder.
#include "tests/support/FakeHidraw.h"
#include "tests/support/VmouseProcess.h"
#include "tests/support/RunCommand.h"
#include "tests/support/TestFolder.h"

#include <gtest/gtest.h>

#include <chrono>

#include <array>
#include <cstdio>
#include <filesystem>
#include <sys/wait.h>

namespace fs = std::filesystem;

namespace {

using Result = testsupport::CommandResult;

// QUORVEL_SYSFS points at an empty sys folder. HOME and XDG_DATA_HOME point inside the test
// folder, so nothing outside it is read or written.
class CliDeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = testsupport::TestFolder("vorla-clidev-");
        fs::create_directories(dir / "data");
        fs::create_directories(dir / "sys");
        ::setenv("QUORVEL_SYSFS", (dir / "sys").c_str(), 1);
        ::setenv("HOME", dir.c_str(), 1);
        ::setenv("XDG_DATA_HOME", (dir / "share").c_str(), 1);
    }
    void TearDown() override {
        ::unsetenv("QUORVEL_SYSFS");
        fs::remove_all(dir);
    }
    // `runner` goes in front of the program ("setpriv ... ").
    Result Run(const std::string& args, const std::string& runner = "") {
        // The runner is joined without a separator, so it must end with a blank, as "setpriv ... "
        // does.
        const std::string cmd = runner + VORLA_BIN_DIR + "/vorlactl " + args + " --app-dir " + VORLA_BIN_DIR +
                                " --data-dir " + (dir / "data").string() + " 2>&1";
        return testsupport::RunCommand(cmd);
    }
    fs::path dir;
};

} // namespace

TEST_F(CliDeviceTest, FindInfoAndApply) {
    testsupport::VmouseProcess vm;
    ASSERT_TRUE(vm.Ready());

    Result find = Run("device find --json");
    EXPECT_EQ(find.status, 0) << find.out;
    EXPECT_NE(find.out.find("\"result\": 1"), std::string::npos) << find.out;
    // The find log names the vendor and product codes it searches for.
    EXPECT_NE(find.out.find("FindDev: looking for VID_3c5e&PID_2e41"), std::string::npos) << find.out;

    Result info = Run("device info --json");
    EXPECT_EQ(info.status, 0) << info.out;
    EXPECT_NE(info.out.find("\"position\": 2"), std::string::npos) << info.out;
    EXPECT_NE(info.out.find("xxxxxxxxxxxx"), std::string::npos); // the identity code is not shown
    // The identity code's own text must not appear anywhere in the output.
    EXPECT_EQ(info.out.find("5ac31e7709b4"), std::string::npos);

    const auto matrixBefore = vm.Bytes("matrix");
    Result apply = Run("device apply");
    EXPECT_EQ(apply.status, 0) << apply.out;
    // If "progress 20" is missing, p20 is npos, the largest size_t, so the first EXPECT_LT fails.
    // The three markers must therefore appear, and in this order.
    const size_t p20 = apply.out.find("progress 20"), p70 = apply.out.find("progress 70"),
                 p100 = apply.out.find("progress 100");
    ASSERT_NE(p100, std::string::npos) << apply.out;
    EXPECT_LT(p20, p70);
    EXPECT_LT(p70, p100);
    EXPECT_NE(vm.Bytes("matrix"), matrixBefore);
    // A successful apply also leaves pro.dct in the data folder.
    EXPECT_TRUE(fs::exists(dir / "data" / "pro.dct"));
}

TEST_F(CliDeviceTest, InfoSaysWhetherTheProductDefinesTheMousesSensor) {
    testsupport::VmouseProcess vm;
    struct Row {
        const char* code;
        const char* line;
    } rows[] = {
        {"6", "sensor 13152 (0x3360) is defined by [SENSOR_2] of cfg.ini"},
        {"9", "sensor 13072 (0x3310) is not defined in cfg.ini (SENSOR_1 .. SENSOR_10): the window refuses this mouse"},
        {"10", "sensor code 10 is unknown"},
    };
    for (const Row& r : rows) {
        // Each row sets the sensor code on the mouse and expects info to say whether cfg.ini
        // defines that sensor, or that the code is unknown.
        vm.Do(std::string("set sensor-code ") + r.code);
        const Result info = Run("device info");
        EXPECT_NE(info.out.find(r.line), std::string::npos) << r.code << ": " << info.out;
    }
    // The mouse still carries code 10 from the last row when this JSON check runs.
    EXPECT_NE(Run("device info --json").out.find("\"sensorSlot\": 0"), std::string::npos);
}

TEST_F(CliDeviceTest, RefusalsGiveAnExitStatus) {
    testsupport::VmouseProcess vm;
    ASSERT_TRUE(vm.Ready());
    // With the twins fault on, two mice are found and apply refuses with status 1.
    vm.Do("faults twins on");
    Result two = Run("device apply");
    EXPECT_EQ(two.status, 1);
    EXPECT_NE(two.out.find("More than one mouse"), std::string::npos) << two.out;
    vm.Do("faults twins off");

    vm.Do("faults refuse 99");
    // A refusal from the mouse also ends apply with status 1.
    Result refused = Run("device apply");
    EXPECT_EQ(refused.status, 1) << refused.out;

    vm.Do("unplug");
    // After the unplug, find reports "not found" with status 1.
    Result none = Run("device find");
    EXPECT_EQ(none.status, 1);
    EXPECT_NE(none.out.find("not found"), std::string::npos) << none.out;
}

// A mouse that stops answering in the middle of a write: the write fails at
// the first time limit (not after three of them) and says why.
TEST_F(CliDeviceTest, AMouseThatStopsAnsweringFailsTheApplyAtOnce) {
    testsupport::VmouseProcess vm;
    ASSERT_TRUE(vm.Ready());
    vm.Do("faults silent-after 1"); // finding it reads the General block; the write's first transfer goes unanswered
    const auto start = std::chrono::steady_clock::now();
    const Result r = Run("device apply");
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - start);
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_NE(r.out.find("the mouse did not answer within 15 s"), std::string::npos) << r.out;
    // 30 s is two 15 s limits, so a single wait passes. Three waits (45 s) or even two would fail.
    EXPECT_LT(seconds.count(), 30) << "more than one time limit was waited for";
}

TEST_F(CliDeviceTest, WatchPrintsDecodedEvents) {
    testsupport::VmouseProcess vm;
    ASSERT_TRUE(vm.Ready());
    const std::string cmd = std::string(VORLA_BIN_DIR) + "/vorlactl device watch --count 1 --seconds 10 --app-dir " +
                            VORLA_BIN_DIR + " --data-dir " + (dir / "data").string() + " 2>&1";
    // popen lets the test read the watch's lines while it runs. --count 1 ends the watch after one
    // event, and --seconds 10 bounds the wait.
    FILE* p = ::popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::array<char, 512> buf{};
    // The first line is read before the press, so the watch is already listening when the event
    // comes.
    ASSERT_NE(std::fgets(buf.data(), int(buf.size()), p), nullptr); // "watching (mouse found) ..."
    EXPECT_NE(std::string(buf.data()).find("watching (mouse found)"), std::string::npos);
    vm.Do("press 6");
    std::string out;
    while (std::fgets(buf.data(), int(buf.size()), p)) out += buf.data();
    // The watch's exit status, taken from pclose, must be 0.
    EXPECT_EQ(WEXITSTATUS(::pclose(p)), 0);
    EXPECT_NE(out.find("event 01 03 06 00: DPI-3"), std::string::npos) << out;
}

TEST_F(CliDeviceTest, VmouseStartAndStop) {
    ::setenv("VORLA_VMOUSE", (dir / "vm.sock").c_str(), 1);
    Result noMouse = Run("vmouse press 6");
    EXPECT_EQ(noMouse.status, 1);
    Result start = Run("vmouse start");
    EXPECT_EQ(start.status, 0) << start.out;
    Result press = Run("vmouse press 6");
    EXPECT_NE(press.out.find("DPI up, level 3 of 6"), std::string::npos) << press.out;
    Result show = Run("vmouse show --json");
    EXPECT_NE(show.out.find("\"level\":3"), std::string::npos);
    EXPECT_EQ(Run("vmouse stop").status, 0);
    EXPECT_EQ(Run("vmouse show").status, 1);
    ::unsetenv("VORLA_VMOUSE");
}

// The mouse's node is there but the user may not open it: every device
// command says which node and gives the command that installs the rule, and
// find ends with status 1. vorlactl runs as an ordinary user for this.
TEST_F(CliDeviceTest, SaysWhenTheUserMayNotOpenTheMouse) {
    ::setenv("VORLA_VMOUSE", (dir / "no-vmouse.sock").c_str(), 1);
    testsupport::FakeHidraw hidraw;
    // The fake node carries the mouse's vendor and product codes, so vorlactl finds it but cannot
    // open it.
    hidraw.Add("hidraw2", "0003:00003C5E:00002E41", testsupport::VendorDescriptor(153));
    hidraw.AddNode("hidraw2", true);
    // As root, setpriv runs vorlactl as a non-root user and group with no extra groups, so the
    // node's permissions apply. Otherwise vorlactl runs unchanged.
    const std::string asUser = ::geteuid() == 0 ? "setpriv --reuid=65534 --regid=65534 --clear-groups " : "";
    const std::string message = "vorlactl device: Vorla found the mouse at " + hidraw.NodePath("hidraw2") +
                                ", but your user may not open it";
    // Only the start of the command is checked; the rule file's name follows it.
    const std::string command = std::string(VORLA_BIN_DIR) + "/vorlactl udev-rule | sudo tee /etc/udev/rules.d/";
    struct Case {
        const char* args;
        const char* more; // also printed
    } cases[] = {
        {"device find", "mouse: not found (result 0)"},
        {"device find --json", "\"noAccess\": "},
        {"device info", "No mouse found."},
    };
    // Every case must end with status 1, print the node message and the install command, and also
    // print its own text.
    for (const Case& c : cases) {
        const Result r = Run(c.args, asUser);
        EXPECT_EQ(r.status, 1) << c.args << "\n" << r.out;
        EXPECT_NE(r.out.find(message), std::string::npos) << c.args << "\n" << r.out;
        EXPECT_NE(r.out.find(command), std::string::npos) << c.args << "\n" << r.out;
        EXPECT_NE(r.out.find(c.more), std::string::npos) << c.args << "\n" << r.out;
    }
    ::unsetenv("VORLA_VMOUSE");
}
