// The desktop mouse settings on Windows, through SystemParametersInfo, in
// the run's own Wine prefix: every one of the five is written and read back,
// and a profile's settings all apply (none is left to the desktop).
#include "platform/SystemMouse.h"
#include "platform/windows/Win32.h"
#include "resources/SystemMouseSettings.h"

#include <gtest/gtest.h>

using namespace vorla;

namespace {

// Wine 8 keeps 0 as the pointer speed whatever SPI_SETMOUSESPEED gives it
// (it reads uiParam, where Windows documents pvParam): the pointer speed is
// checked on Windows only.
bool SpeedReadsBack() { return !::GetProcAddress(::GetModuleHandleW(L"ntdll.dll"), "wine_get_version"); }

using P = SystemMouseParam;

TEST(SystemMouseWindows, EverySettingIsWrittenAndReadBack) {
    auto backend = CreatePlatformSystemMouse();
    struct Case {
        P param;
        SystemMouseValue written;
        SystemMouseValue read;
    } cases[] = {
        {P::DoubleClickTime, {620, 0, 0}, {620, 0, 0}},
        {P::WheelScrollLines, {7, 0, 0}, {7, 0, 0}},
        {P::WheelScrollLines, {-1, 0, 0}, {-1, 0, 0}}, // one page per notch
        {P::Acceleration, {6, 10, 1}, {6, 10, 1}},
        {P::Acceleration, {0, 0, 0}, {0, 0, 0}},
        {P::PointerSpeed, {17, 0, 0}, {17, 0, 0}},
        {P::PointerSpeed, {25, 0, 0}, {20, 0, 0}}, // 1..20
        {P::MouseTrails, {5, 0, 0}, {5, 0, 0}},
        {P::MouseTrails, {0, 0, 0}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(backend->Write(c.param, c.written)) << int(c.param);
        SystemMouseValue got{};
        ASSERT_TRUE(backend->Read(c.param, got)) << int(c.param);
        if (c.param == P::PointerSpeed && !SpeedReadsBack()) continue;
        EXPECT_EQ(got, c.read) << int(c.param) << " written " << c.written[0];
    }
    // -1 is the system's "one page" value.
    ASSERT_TRUE(backend->Write(P::WheelScrollLines, {-1, 0, 0}));
    UINT lines = 0;
    ASSERT_TRUE(::SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &lines, 0));
    EXPECT_EQ(lines, UINT(WHEEL_PAGESCROLL));
}

TEST(SystemMouseWindows, AProfileAppliesAllFive) {
    auto backend = CreatePlatformSystemMouse();
    ASSERT_TRUE(backend->Write(P::DoubleClickTime, {400, 0, 0}));
    ASSERT_TRUE(backend->Write(P::WheelScrollLines, {3, 0, 0}));
    ASSERT_TRUE(backend->Write(P::Acceleration, {0, 0, 0}));
    ASSERT_TRUE(backend->Write(P::PointerSpeed, {10, 0, 0}));
    ASSERT_TRUE(backend->Write(P::MouseTrails, {0, 0, 0}));
    const int32_t profile[5] = {-1, 830, 20, 1, 7}; // wheel, double-click, speed, acceleration, trails
    EXPECT_EQ(ApplySystemMouseSettings(profile), 5);
    SystemMouseValue v{};
    ASSERT_TRUE(backend->Read(P::WheelScrollLines, v));
    EXPECT_EQ(v[0], -1);
    EXPECT_EQ(::GetDoubleClickTime(), 830u);
    ASSERT_TRUE(backend->Read(P::PointerSpeed, v));
    if (SpeedReadsBack()) {
        EXPECT_EQ(v[0], 20);
    }
    ASSERT_TRUE(backend->Read(P::Acceleration, v));
    EXPECT_EQ(v, (SystemMouseValue{6, 10, 1}));
    ASSERT_TRUE(backend->Read(P::MouseTrails, v));
    EXPECT_EQ(v[0], 7);
    EXPECT_EQ(ApplySystemMouseSettings(profile), SpeedReadsBack() ? 0 : 1); // nothing (but Wine's speed) to change
}

} // namespace
