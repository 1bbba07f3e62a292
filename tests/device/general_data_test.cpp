// Patching the General block from a profile.
#include "device/DeviceState.h"
#include "device/WriteProfile.h"
#include "platform/RecordingDialogs.h"
#include "tests/support/DeviceConfig.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

using namespace vorla;

namespace {

// 0x3050 codes: 500 -> 1, 750 -> 2, 1000 -> 3, 1500 -> 5, 2000 -> 7, 3000 -> 9, 4000 -> 11.
// 0x9800 codes: 500 -> 1, 750 -> 2, ..., 1000 -> 3, 2000 -> 7, 4000 -> 15.
ProfileFile Profile(int levels) {
    ProfileFile p{};
    p.dwID = 0x123;
    p.nMode = 1;
    p.ReportRate[0] = 0x1000;
    p.ReportRate[1] = 0x500;
    p.ReportRate[2] = 0x125;
    const int x[8] = {750, 1000, 1500, 2000, 3000, 4000, 500, 750};
    for (int i = 0; i < levels; ++i) {
        p.Dpi[i].X = x[i];
        p.Dpi[i].Y = x[(i + 1) % 8];
        p.Dpi[i].Color = 0x00112200u + uint32_t(i);
    }
    p.nrRGB.Mode = 2;
    p.nrRGB.LoopColo = 3;
    p.nrRGB.Parameter = 4;
    p.swRGB = SwitchLighting{5, 6, 7};
    p.ExtraLighting[0] = 8;
    p.ExtraLighting[1] = 9;
    p.ExtraLighting[2] = 10;
    p.nSilentLevel = 0x1234;
    p.dwGunOptions = 2;
    for (int g = 0; g < kGunCount; ++g) p.GunColor[g] = 0x00030201u * uint32_t(g + 1);
    return p;
}

std::vector<uint8_t> Block(size_t length) {
    std::vector<uint8_t> g(length);
    std::iota(g.begin(), g.end(), uint8_t(0x10));
    g[71] = 0x2F; // sensor code 2, stale low nibble
    g[89] = 0x77;
    return g;
}

class GeneralDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetDialogs(&dialogs);
        g_nCurDpiLevel = 2;
        g_bRestore = false;
    }
    void TearDown() override { SetDialogs(nullptr); }
    RecordingDialogs dialogs;
};

} // namespace

TEST_F(GeneralDataTest, SixLevelsOneBytePerLevel) {
    testsupport::LoadDeviceConfig("");
    ProfileFile p = Profile(6);
    p.bSeparateXY = 1; // ignored on this sensor
    p.Dpi[1].bDisable = 1;
    auto g = Block(153);
    const auto before = g;
    ASSERT_TRUE(PatchGeneralData(p, g.data(), g.size()));
    EXPECT_EQ(g[7], 0x30 | (before[7] & 0x0F)); // 500 Hz in mode 2
    const std::vector<uint8_t> levels(g.begin() + 73, g.begin() + 89);
    EXPECT_EQ(levels, (std::vector<uint8_t>{2, 0x83, 5, 7, 9, 11, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80,
                                            0x80, 0x80}));
    // Level index 2 is the second enabled one; five of six enabled.
    EXPECT_EQ(g[70], 0x25);
    EXPECT_EQ(g[71], 0x20);
    EXPECT_EQ(g[99], 0x00);
    EXPECT_EQ(g[100], 0x22);
    EXPECT_EQ(g[101], 0x11);
    EXPECT_EQ(g[114], 0x05); // level 6 red
    for (int i = 117; i <= 122; ++i) EXPECT_EQ(g[size_t(i)], before[size_t(i)]) << i; // levels 7, 8 kept
    // Lighting: byte 89 cleared unless the normal mode is 1.
    EXPECT_EQ(g[89], 0);
    EXPECT_EQ(g[92], 0x52);
    EXPECT_EQ(g[93], 6);
    EXPECT_EQ(g[94], 7);
    EXPECT_EQ(g[95], 0x43);
    EXPECT_EQ((std::vector<uint8_t>(g.begin() + 96, g.begin() + 99)), (std::vector<uint8_t>{8, 9, 10}));
    // Everything else goes back as read.
    for (size_t i : {size_t(0), size_t(6), size_t(8), size_t(69), size_t(72), size_t(90), size_t(91), size_t(123),
                     size_t(146), size_t(147), size_t(152)})
        EXPECT_EQ(g[i], before[i]) << i;
}

TEST_F(GeneralDataTest, SeparateXYOnTheTwoSensorsThatHaveIt) {
    testsupport::LoadDeviceConfig("", testsupport::SensorSection(0x9800, "1000,2000,4000,500", 4), 0x9800);
    ProfileFile p = Profile(4);
    p.bSeparateXY = 1;
    p.Dpi[3].bDisable = 1;
    auto g = Block(153);
    ASSERT_TRUE(PatchGeneralData(p, g.data(), g.size()));
    // X and Y codes per level (0x9800: 500..4000 in steps of 250 -> codes 1..15).
    const std::vector<uint8_t> levels(g.begin() + 73, g.begin() + 89);
    EXPECT_EQ(levels, (std::vector<uint8_t>{2, 3, 3, 5, 5, 7, 0x87, 0x8B, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80,
                                            0x80}));
    EXPECT_EQ(g[71], 0x21);
    EXPECT_EQ(g[70], 0x33);
}

TEST_F(GeneralDataTest, EdgeCases) {
    testsupport::LoadDeviceConfig("Jingmo=150\n");
    {
        // All levels disabled: byte 70 is 0.
        ProfileFile p = Profile(6);
        for (auto& d : p.Dpi) d.bDisable = 1;
        auto g = Block(153);
        ASSERT_TRUE(PatchGeneralData(p, g.data(), g.size()));
        EXPECT_EQ(g[70], 0x00);
        EXPECT_EQ(g[150], 0x34); // the silent level's low byte at the Jingmo byte
    }
    {
        // A rate that is not one of the four codes changes nothing.
        ProfileFile p = Profile(6);
        p.ReportRate[1] = 0x800;
        auto g = Block(153);
        const auto before = g;
        EXPECT_FALSE(PatchGeneralData(p, g.data(), g.size()));
        EXPECT_EQ(g, before);
    }
    {
        // Normal lighting mode 1 keeps byte 89, but not in a restore.
        ProfileFile p = Profile(6);
        p.nrRGB.Mode = 1;
        auto g = Block(153);
        ASSERT_TRUE(PatchGeneralData(p, g.data(), g.size()));
        EXPECT_EQ(g[89], 0x77);
        g_bRestore = true;
        ASSERT_TRUE(PatchGeneralData(p, g.data(), g.size()));
        EXPECT_EQ(g[89], 0x00);
    }
}

TEST_F(GeneralDataTest, GunDataForFirmwareFamily15AndAJingmoByteBeyondTheBlock) {
    testsupport::LoadDeviceConfig("FW=15\nJingmo=200\n");
    ProfileFile p = Profile(6);
    auto g = Block(175);
    const auto before = g;
    ASSERT_TRUE(PatchGeneralData(p, g.data(), g.size()));
    EXPECT_EQ(g[153], 1);
    for (int gun = 0; gun < kGunCount; ++gun) {
        EXPECT_EQ(g[size_t(154 + 3 * gun)], uint8_t(gun + 1));
        EXPECT_EQ(g[size_t(155 + 3 * gun)], uint8_t(2 * (gun + 1)));
        EXPECT_EQ(g[size_t(156 + 3 * gun)], uint8_t(3 * (gun + 1)));
    }
    EXPECT_EQ(g.size(), 175u); // byte 200 is not written
}
