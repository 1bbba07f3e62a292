// The checks before a write to the mouse and the product facts that shape
// it, as the window, the button page and vorlactl ask them.
#include "device/ApplyChecks.h"

#include "config/AppConfig.h"

#include <gtest/gtest.h>

#include <clocale>

namespace vorla {
namespace {

// Every product shares the same VID and PID, which the device-name test matches. Each flag is off
// by default except ShowUsbRate.
AppConfig Product(int goWithNoDev = 0, int zq5730 = 0, bool fw15 = false, int showRate = 1) {
    AppConfig c{};
    c.VID = 0x258A;
    c.PID = 0x1007;
    c.GoWithNoDev = goWithNoDev;
    c.ZQ5730 = zq5730;
    c.FW15 = fw15;
    c.ShowUsbRate = showRate;
    return c;
}

// The rows fix the order of the checks. A missing or unopened mouse is refused with tc_msg15
// before several mice are refused with tc_msg36. GoWithNoDev lifts only the no-mouse refusal: with
// three mice it still gives SeveralMice.
TEST(ApplyChecks, RefusalsBeforeAWrite) {
    struct Row {
        const char* name;
        bool open;
        int mice;
        int goWithNoDev;
        ApplyRefusal refusal;
        const char* text;
    };
    const Row rows[] = {
        {"one mouse, open", true, 1, 0, ApplyRefusal::None, nullptr},
        {"no mouse", false, 0, 0, ApplyRefusal::NoMouse, "tc_msg15"},
        {"a mouse that could not be opened", false, 1, 0, ApplyRefusal::NoMouse, "tc_msg15"},
        {"two mice", true, 2, 0, ApplyRefusal::SeveralMice, "tc_msg36"},
        {"two mice, none opened: the missing mouse is told first", false, 2, 0, ApplyRefusal::NoMouse, "tc_msg15"},
        {"no mouse, GoWithNoDev", false, 0, 1, ApplyRefusal::None, nullptr},
        {"two mice, GoWithNoDev", false, 3, 1, ApplyRefusal::SeveralMice, "tc_msg36"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const ApplyRefusal got = RefuseApply(r.open, r.mice, Product(r.goWithNoDev));
        EXPECT_EQ(got, r.refusal);
        const char* text = ApplyRefusalText(got);
        // The text is null when nothing is refused, so both sides map null to an empty string
        // before comparing.
        EXPECT_STREQ(text ? text : "", r.text ? r.text : "");
    }
}

TEST(ApplyChecks, DeviceNamesOfOurMouse) {
    const AppConfig c = Product();
    struct Row {
        const char* name;
        bool ours;
    };
    const Row rows[] = {
        {"\\\\?\\HID#USB#VID_258a&PID_1007&MI_01#7&1a2b", true},
        {"usb#vid_258A&pid_1007", true},
        {"USB#VID_258A&PID_1008", false},
        {"USB#VID_258A", false},
        {"", false},
    };
    // Case is ignored in both VID and PID, and both must be present. A different PID or a name
    // without one does not match.
    for (const Row& r : rows) EXPECT_EQ(NamesOurMouse(r.name, c), r.ours) << r.name;
    // Case by ASCII rules, whatever the locale says of 'I' and 'i'.
    AppConfig dotted = c;
    dotted.PID = 0x100A;
    const char* old = std::setlocale(LC_ALL, nullptr);
    // The locale name is copied because a later setlocale call may overwrite the string it
    // returned. "C" is the fallback when the query gives null.
    const std::string saved = old ? old : "C";
    // Turkish case rules map 'I' and 'i' differently from ASCII, so both spellings of "HID", "VID"
    // and "PID" must still match. If this locale is missing, the call fails and the checks run in
    // the current locale.
    std::setlocale(LC_ALL, "tr_TR.UTF-8");
    EXPECT_TRUE(NamesOurMouse("HID\\USB#VID_258A&PID_100A", dotted));
    EXPECT_TRUE(NamesOurMouse("hid\\usb#vid_258a&pid_100a", dotted));
    std::setlocale(LC_ALL, saved.c_str());
}

// ZQ5730 and FW15 each make modes switch by command. Only FW15 pins mode 2 to 0x250 and leaves its
// rate unchosen. With ShowUsbRate at 0, no mode's rate is chosen.
TEST(ApplyChecks, ModesAndTheModeTwoRate) {
    struct Row {
        const char* name;
        AppConfig config;
        bool byCommand;
        uint32_t modeTwoRate; // after PinModeTwoRate of a profile at 0x1000
        bool rateChosen[kModeCount];
    };
    const Row rows[] = {
        {"plain product", Product(), false, 0x1000, {true, true, true}},
        {"ZQ5730", Product(0, 1), true, 0x1000, {true, true, true}},
        {"FW 15: mode 2 at 250 Hz", Product(0, 0, true), true, 0x250, {true, false, true}},
        {"no rate shown", Product(0, 0, false, 0), false, 0x1000, {false, false, false}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(ModesSwitchByCommand(r.config), r.byCommand);
        ProfileFile p{};
        // All three modes start at 0x1000, so any change PinModeTwoRate makes shows in mode 2
        // alone.
        for (uint32_t& rate : p.ReportRate) rate = 0x1000;
        PinModeTwoRate(r.config, p);
        EXPECT_EQ(p.ReportRate[0], 0x1000u);
        EXPECT_EQ(p.ReportRate[1], r.modeTwoRate);
        EXPECT_EQ(p.ReportRate[2], 0x1000u);
        for (int m = 0; m < kModeCount; ++m) EXPECT_EQ(ModeRateChosen(r.config, m), r.rateChosen[m]) << m;
    }
}

} // namespace
} // namespace vorla
