// Decoding the mouse's event report for the main window.
#include "app/TextTable.h"
#include "config/SensorCfg.h"
#include "device/DeviceEvent.h"
#include "tests/support/DeviceConfig.h"

#include <gtest/gtest.h>

using namespace vorla;

namespace {

// Packs four report bytes into a WPARAM, with the first byte lowest.
WPARAM Event(int b1, int b2, int b3 = 0, int b4 = 0) { return WPARAM(b1 | b2 << 8 | b3 << 16 | b4 << 24); }

// Levels 1..6 have X from 750 to 4000 and Y one more than X. Level 2 is disabled, so the level
// byte in a report counts enabled levels only. The profile is in mode 1 (nMode 0).
ProfileFile Profile() {
    ProfileFile p{};
    p.dwID = 1;
    p.nMode = 0;
    const int x[6] = {750, 1000, 1500, 2000, 3000, 4000};
    for (int i = 0; i < 6; ++i) {
        p.Dpi[i].X = x[i];
        p.Dpi[i].Y = x[i] + 1;
    }
    p.Dpi[1].bDisable = 1;
    return p;
}

void Texts() {
    SetText("tc_mode1", "Mode 1");
    SetText("tc_mode2", "Mode 2");
    // This caption is longer than 29 characters, so the cut can be seen.
    SetText("tc_mode3", "Mode 3 with a caption that is far too long");
    SetText("tc_chiji17", "Normal");
    SetText("tc_chiji19", "Gun");
    SetText("tc_hz", "Hz");
}

} // namespace

// Byte 1 is the mode, counted from 1. Byte 2 is the level among enabled levels, and the title
// shows its place in Dpi. Event(2,2) picks Dpi[2], giving DPI-3 and 1500. PopByte1 picks the
// caption: 1 for the mode, 2 for the rate, 0 for none. The popup follows Pop. switchToMode is a
// zero-based mode, or -1 when the reported mode is the profile's, when ModeSWBySw is set, or for
// mode 3 under FW 15.
TEST(DeviceEvent, CaptionLevelAndModeChange) {
    Texts();
    struct Case {
        const char* what;
        std::string opt;
        WPARAM event;
        std::string caption;
        std::string title;
        std::vector<std::string> values;
        int mode, level;
        bool popup;
    } cases[] = {
        {"mode 2 reported, level 3 (second is disabled)", "PopByte1=1\nPop=1\n", Event(2, 2), "Mode 2", "DPI-3",
         {"1500"}, 1, 2, true},
        {"same mode as the profile: no switch", "PopByte1=1\n", Event(1, 1), "Mode 1", "DPI-1", {"750"}, -1, 0, false},
        {"caption cut to 29 characters", "PopByte1=1\n", Event(3, 1), "Mode 3 with a caption that is", "DPI-1",
         {"750"}, 2, 0, false},
        {"mode switch by the mouse's own switch", "PopByte1=1\nModeSWBySw=1\n", Event(3, 1), "Mode 1", "DPI-1",
         {"750"}, -1, 0, false},
        {"family 15: mode 2 is the gun mode", "PopByte1=1\nFW=15\n", Event(2, 1), "Gun", "DPI-1", {"750"}, 1, 0,
         false},
        {"family 15: mode 3 gives nothing", "PopByte1=1\nFW=15\n", Event(3, 1), "", "DPI-1", {"750"}, -1, 0, false},
        {"report rate", "PopByte1=2\n", Event(4, 3), "1000 Hz", "DPI-4", {"2000"}, -1, 3, false},
        {"no caption byte", "PopByte1=0\nPop=1\n", Event(2, 1), "", "DPI-1", {"750"}, -1, 0, true},
    };
    for (const Case& c : cases) {
        testsupport::LoadDeviceConfig(c.opt);
        const ProfileFile p = Profile();
        // The last argument says the mouse is open.
        const DeviceEventView v = OnDeviceBehavior(c.event, &p, pSensorCfg(), true);
        EXPECT_FALSE(v.ignored) << c.what;
        EXPECT_EQ(v.caption, c.caption) << c.what;
        EXPECT_EQ(v.title, c.title) << c.what;
        EXPECT_EQ(v.values, c.values) << c.what;
        EXPECT_EQ(v.switchToMode, c.mode) << c.what;
        EXPECT_EQ(v.level, c.level) << c.what;
        EXPECT_EQ(v.showPopup, c.popup) << c.what;
    }
}

TEST(DeviceEvent, IgnoredReports) {
    Texts();
    testsupport::LoadDeviceConfig("PopByte1=1\nPop=1\n");
    const ProfileFile p = Profile();
    // A report is ignored when the level byte is 0, the mouse is not open, or there is no profile.
    // It is also ignored when the level is beyond the enabled levels, e.g. 6 when only five are
    // enabled.
    EXPECT_TRUE(OnDeviceBehavior(Event(2, 0), &p, pSensorCfg(), true).ignored);      // B2 = 0, even with a mode
    EXPECT_TRUE(OnDeviceBehavior(Event(2, 1), &p, pSensorCfg(), false).ignored);     // mouse not open
    EXPECT_TRUE(OnDeviceBehavior(Event(2, 1), nullptr, pSensorCfg(), true).ignored); // no profile
    EXPECT_TRUE(OnDeviceBehavior(Event(2, 0x10), &p, pSensorCfg(), true).ignored);   // no DPI information
    EXPECT_TRUE(OnDeviceBehavior(Event(2, 6), &p, pSensorCfg(), true).ignored);      // only five enabled
}

TEST(DeviceEvent, SeparateValuesOnTheXYSensors) {
    // On this sensor the values show X and Y apart even though the profile's bSeparateXY is never
    // set.
    testsupport::LoadDeviceConfig("", testsupport::SensorSection(0x3360, "1000,1600,2000,3000", 4), 0x3360);
    ProfileFile p = Profile();
    // All six levels are enabled here, so level 2 is Dpi[1]: X 1000 and Y 1001.
    p.Dpi[1].bDisable = 0;
    const DeviceEventView v = OnDeviceBehavior(Event(1, 2), &p, pSensorCfg(), true);
    EXPECT_EQ(v.title, "DPI-2");
    EXPECT_EQ(v.values, (std::vector<std::string>{"X 1000", "Y 1001"}));
}
