// The virtual mouse as a program: its control commands, its buttons and its
// faults, seen through its socket.
#include "tests/support/VmouseProcess.h"

#include <gtest/gtest.h>

namespace {

// A refused command still gets an answer, so the transport succeeds with status 1; EXPECT keeps a
// loop going after a failure, and the text is returned for callers that check the reason.
std::string Refused(const testsupport::VmouseProcess& vm, const std::string& command) {
    int status = 0;
    std::string text;
    EXPECT_TRUE(vmouse::Control(vm.Socket(), command, status, text)) << command;
    EXPECT_EQ(status, 1) << command;
    return text;
}

} // namespace

TEST(VirtualMouse, PowerOnContent) {
    testsupport::VmouseProcess vm;
    ASSERT_TRUE(vm.Ready());
    const auto g = vm.Bytes("general");
    // The general block is 153 bytes at power-on; after "set fw 15" it grows to 175.
    ASSERT_EQ(g.size(), 153u);
    EXPECT_EQ(g[70], 0x26); // level 2 of 6 enabled
    EXPECT_EQ(g[71], 0x20); // sensor code 2
    EXPECT_EQ(vm.Bytes("matrix").size(), 1151u);
    EXPECT_EQ(vm.Bytes("mode"), (std::vector<uint8_t>{1, 4, 2, 4, 2, 3, 1, 0}));

    vm.Do("set fw 15");
    vm.Do("set sensor-code 6");
    vm.Do("set identity 01:02:03:04:05:06");
    const auto g15 = vm.Bytes("general");
    ASSERT_EQ(g15.size(), 175u);
    // The sensor code sits in the high nibble of byte 71: code 6 gives 6 after the shift, as the
    // power-on 0x20 gave 2.
    EXPECT_EQ(g15[71] >> 4, 6);
    // The six identity bytes land at offsets 147 to 152.
    EXPECT_EQ((std::vector<uint8_t>(g15.begin() + 147, g15.begin() + 153)), (std::vector<uint8_t>{1, 2, 3, 4, 5, 6}));
    const std::string json = vm.Do("show --json");
    EXPECT_NE(json.find("\"fw\":15"), std::string::npos);
    EXPECT_NE(json.find("\"sensorCode\":6"), std::string::npos);
}

TEST(VirtualMouse, ButtonsCarryOutTheirWords) {
    testsupport::VmouseProcess vm;
    ASSERT_TRUE(vm.Ready());
    struct Case {
        const char* command;
        const char* says;
    } cases[] = {
        {"press 8", "DPI cycle, level 3 of 6"},
        {"press 6", "DPI up, level 4 of 6"},
        {"press 6", "DPI up, level 5 of 6"},
        {"press 6", "DPI up, level 6 of 6"},
        {"press 6", "DPI up, level 6 of 6"}, // stays at the top
        {"press 8", "DPI cycle, level 1 of 6"}, // wraps
        {"press 7", "DPI down, level 1 of 6"},  // stays at the bottom
        {"press 9", "mode switch, mode 2"},
        {"press 10", "report-rate switch, 500 reports per second"},
        {"press 1", "pressed (word 0x0000f011)"},
    };
    // The cases run in order because each press starts from the level the previous one left, which
    // is why the top and bottom presses stay put and the cycle wraps.
    for (const Case& c : cases) EXPECT_NE(vm.Do(c.command).find(c.says), std::string::npos) << c.command;
    EXPECT_EQ(vm.Bytes("general")[7] >> 4, 3);
    // The mode switch press left mode 2 in the first byte of the mode report.
    EXPECT_EQ(vm.Bytes("mode")[0], 2);
}

TEST(VirtualMouse, RefusesWhatItCannotDo) {
    testsupport::VmouseProcess vm;
    ASSERT_TRUE(vm.Ready());
    const char* bad[] = {"press 11", "press x", "set sensor-code 16", "set identity 01:02", "set byte1 both",
                         "set colour red", "faults drop keyboard", "faults garble maybe", "faults refuse -1",
                         "jump", "show everything"};
    // Each bad command is answered with status 1 rather than left unanswered.
    for (const char* command : bad) Refused(vm, command);
    vm.Do("unplug");
    // While unplugged, a press is refused with a reason that mentions the unplug.
    EXPECT_NE(Refused(vm, "press 6").find("unplugged"), std::string::npos);
    vm.Do("plug");
    vm.Do("faults refuse 2");
    vm.Do("faults clear");
    // "faults clear" sets the refuse count of 2 back to 0.
    EXPECT_NE(vm.Do("show --json").find("\"refuse\":0"), std::string::npos);
    vm.Do("stop");
}
