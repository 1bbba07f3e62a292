// Writing a profile to the virtual mouse and comparing what it then holds.
#include "device/WriteProfile.h"
#include "tests/e2e/DeviceLinkFixture.h"

#include <cstdio>
#include <cstring>

using namespace vorla;
using testsupport::DeviceLinkTest;
using testsupport::SensorSection;

namespace {

using Words = std::array<std::array<uint32_t, 10>, 3>;

// The words of the test sensor section's default buttons.
Words DefaultWords() {
    const std::array<uint32_t, 10> mode1 = {0xF011, 0xF112, 0xF213, 0xF414, 0xF315,
                                            0x2046, 0x4047, 0x0048, 0x0159, 0x015A};
    Words w = {mode1, mode1, mode1};
    w[1][7] = 0x658; // mode switch
    w[2][7] = 0x458; // report-rate switch
    return w;
}

// Builds the 1151-byte matrix block the mouse should hold: byte 1024 is the mode, then from 1025
// three modes of ten 32-bit words, 40 bytes a mode and low byte first, and the last six bytes are
// copied from the General block's bytes 147 to 152. For example, mode index 1, position 7 starts
// at 1025 + 40 + 28 = 1093.
std::vector<uint8_t> Matrix(int mode, const Words& words, const std::vector<uint8_t>& general) {
    std::vector<uint8_t> m(1151, 0);
    m[1024] = uint8_t(mode);
    for (int md = 0; md < 3; ++md)
        for (int i = 0; i < 10; ++i)
            for (int b = 0; b < 4; ++b) m[size_t(1025 + 40 * md + 4 * i + b)] = uint8_t(words[size_t(md)][size_t(i)] >> (8 * b));
    // general must hold at least 153 bytes; the tests pass the General block read from the device
    // before the write.
    std::memcpy(m.data() + 1145, general.data() + 147, 6);
    return m;
}

// A profile from the test sensor section: its keys, DPI levels with X equal to Y, one colour per
// level that differs only in its low byte so each level's bytes can be told apart, and fixed
// report rates, lighting modes and desktop settings.
ProfileFile TestProfile() {
    ProfileFile p{};
    p.dwMagic = ProfileMagic;
    p.dwID = 0x42;
    p.nMode = 0;
    const SensorCfg* s = pSensorCfg();
    std::memcpy(p.Keys, s->Keys, sizeof(p.Keys));
    for (int i = 0; i < kDpiLevelCount; ++i) {
        p.Dpi[i].X = int32_t(s->Dpi[i]);
        p.Dpi[i].Y = int32_t(s->Dpi[i]);
        p.Dpi[i].Color = 0x00102030u + uint32_t(i);
    }
    // These three rates are accepted; with 0x800 in the first slot the write refuses, as the
    // failure test shows.
    p.ReportRate[0] = 0x1000;
    p.ReportRate[1] = 0x500;
    p.ReportRate[2] = 0x125;
    p.nrRGB.Mode = 3;
    p.swRGB.Mode = 1;
    const int32_t desktop[kSystemMouseSettingCount] = {3, 500, 10, 1, 0};
    std::memcpy(p.SystemMouse, desktop, sizeof(desktop));
    return p;
}

// One key pressed and then released, each event with the given delay, played once.
MacroRecord Macro(uint32_t id, uint16_t key, uint32_t delay) {
    MacroRecord r{};
    r.dwMagicNumber = MacroMagic;
    r.dwID = id;
    r.wLoopCount = 1;
    r.Events[0] = MacroEvent{key, 1, delay};
    r.Events[1] = MacroEvent{key, 0, delay};
    return r;
}

// Reads the set count from the virtual mouse's "show" text; if "transfers: " is missing or does
// not parse, the zero it started with is returned.
unsigned Sets(const testsupport::VmouseProcess& vm) {
    unsigned set = 0, get = 0, refused = 0;
    const std::string text = vm.Do("show");
    const size_t at = text.find("transfers: ");
    if (at != std::string::npos) std::sscanf(text.c_str() + at, "transfers: %u set, %u get, %u refused", &set, &get, &refused);
    return set;
}

} // namespace

TEST_F(DeviceLinkTest, WritesBothBlocksWithProgress) {
    testsupport::Inbox window;
    Start("", SensorSection(), 0x3050);
    ASSERT_EQ(driver->FindDev(), 1);
    const std::vector<uint8_t> before = vm->Bytes("general");
    const std::vector<uint8_t> modeBefore = vm->Bytes("mode");
    ProfileFile p = TestProfile();
    // Level 1 is disabled, so five levels stay enabled, and current level 3 shows how the index
    // maps onto them.
    p.Dpi[1].bDisable = 1;
    g_nCurDpiLevel = 3;

    ASSERT_TRUE(WriteProfile(&p, &window, driver.get(), WM_APPLY_PROGRESS));

    std::vector<WPARAM> progress;
    for (const Message& m : window.All()) {
        EXPECT_EQ(m.id, WM_APPLY_PROGRESS);
        progress.push_back(m.wParam);
    }
    // Only progress messages reach the inbox, three of them in this order, each with the id passed
    // in.
    EXPECT_EQ(progress, (std::vector<WPARAM>{20, 70, 100}));

    // Every byte not set below must keep the value the mouse held before.
    std::vector<uint8_t> expected = before;
    expected[7] = uint8_t(0x40 | (before[7] & 0x0F));
    expected[70] = 0x35; // level index 3 is the third enabled of five
    expected[71] = 0x20;
    const uint8_t codes[16] = {2, 0x83, 5, 7, 9, 11, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80};
    std::memcpy(expected.data() + 73, codes, 16);
    expected[89] = 0;
    expected[92] = 0x13;
    expected[93] = expected[94] = expected[95] = expected[96] = expected[97] = expected[98] = 0;
    // Level i's colour 0x00102030 + i lands as three bytes, low byte first, from byte 99: level 2
    // gives 0x32, 0x20, 0x10 at 105 to 107.
    for (int i = 0; i < 6; ++i) {
        expected[size_t(99 + 3 * i)] = uint8_t(0x30 + i);
        expected[size_t(100 + 3 * i)] = 0x20;
        expected[size_t(101 + 3 * i)] = 0x10;
    }
    EXPECT_EQ(vm->Bytes("general"), expected);
    // The mode byte is nMode plus one, here 1, with the default buttons and the tail taken from
    // the General block read before.
    EXPECT_EQ(vm->Bytes("matrix"), Matrix(1, DefaultWords(), before));
    // No mode report for this product; the mouse itself follows the new level.
    std::vector<uint8_t> modeAfter = modeBefore;
    modeAfter[4] = 3;
    EXPECT_EQ(vm->Bytes("mode"), modeAfter);
    // Two set transfers: one for the General block and one for the matrix.
    EXPECT_EQ(Sets(*vm), 2u);
    EXPECT_FALSE(desktop.Writes().empty()); // the profile's desktop settings went out
    EXPECT_TRUE(dialogs.Boxes().empty());
}

TEST_F(DeviceLinkTest, ModeReportProductsAndTheRestoreForm) {
    Start("ZQ5730=1\n");
    ASSERT_EQ(driver->FindDev(), 1);
    ProfileFile p = TestProfile();
    p.nMode = 2;
    g_nCurDpiLevel = 0;
    ASSERT_TRUE(WriteProfile(&p, nullptr, driver.get(), WM_APPLY_PROGRESS));
    // Factory 01 04 02 04 02 03 01 00: mode 3, its rate 125, level position 1.
    EXPECT_EQ(vm->Bytes("mode"), (std::vector<uint8_t>{3, 4, 2, 1, 1, 3, 1, 0}));
    // The matrix mode byte is again nMode plus one.
    EXPECT_EQ(vm->Bytes("matrix")[1024], 3);

    // The flag asks for the restore form of the mode report; the write clears it afterwards.
    g_bRestore = true;
    ASSERT_TRUE(WriteProfile(&p, nullptr, driver.get(), WM_APPLY_PROGRESS));
    EXPECT_EQ(vm->Bytes("mode"), (std::vector<uint8_t>{3, 3, 4, 3, 2, 3, 1, 0}));
    EXPECT_FALSE(g_bRestore);
}

TEST_F(DeviceLinkTest, FirmwareFamily15) {
    vm->Do("set fw 15");
    Start("FW=15\n");
    ASSERT_EQ(driver->FindDev(), 1);
    ProfileFile p = TestProfile();
    p.dwGunOptions = 2;
    for (int g = 0; g < kGunCount; ++g) p.GunColor[g] = 0x00ABCD00u | uint32_t(g);
    ASSERT_TRUE(WriteProfile(&p, nullptr, driver.get(), WM_APPLY_PROGRESS));
    // For family 15 the write changes the second rate in the profile passed in, from 0x500 to
    // 0x250.
    EXPECT_EQ(p.ReportRate[1], 0x250u);
    const std::vector<uint8_t> g = vm->Bytes("general");
    // Family 15 has a 175-byte General block; gun 0's colour 0x00ABCD00 appears low byte first at
    // 154 to 156.
    ASSERT_EQ(g.size(), 175u);
    EXPECT_EQ(g[153], 1);
    EXPECT_EQ(g[154], 0);
    EXPECT_EQ(g[155], 0xCD);
    EXPECT_EQ(g[156], 0xAB);
    EXPECT_EQ(g[172], 6);
    const std::vector<uint8_t> mode = vm->Bytes("mode");
    EXPECT_EQ(mode[0], 1);
    EXPECT_EQ(mode[1], 4);
}

TEST_F(DeviceLinkTest, ModeSwitchedByTheMouseCarriesTheCurrentModeEverywhere) {
    // With ModeSWBySw the current mode's buttons are written into all three modes, and the mode
    // byte is nMode plus one, here 2.
    Start("ModeSWBySw=1\n");
    ASSERT_EQ(driver->FindDev(), 1);
    const std::vector<uint8_t> general = vm->Bytes("general");
    ProfileFile p = TestProfile();
    p.nMode = 1;
    ASSERT_TRUE(WriteProfile(&p, nullptr, driver.get(), WM_APPLY_PROGRESS));
    Words w = DefaultWords();
    w[0] = w[2] = w[1];
    EXPECT_EQ(vm->Bytes("matrix"), Matrix(2, w, general));
}

// Per sensor: the low nibble of byte 71 tells whether X and Y get their own DPI values, and the
// code bytes from 73 take eight or four places before the 0x80 fill.
TEST_F(DeviceLinkTest, SeparateXY) {
    struct Case {
        int sensor, code;
        const char* dpi;
        bool separate;
    } cases[] = {{0x9800, 3, "1000,1500,2000,3000", true},
                 {0x3360, 6, "1000,1600,2000,3000", true},
                 {0x3050, 2, "750,1000,1500,2000", false}};
    for (const Case& c : cases) {
        // The mouse's sensor code is set before each Start to match that case's section; a
        // mismatch makes the write fail, as SensorInTheMouseDiffers shows.
        vm->Do("set sensor-code " + std::to_string(c.code));
        Start("", SensorSection(c.sensor, c.dpi, 4), c.sensor);
        ASSERT_EQ(driver->FindDev(), 1);
        ProfileFile p = TestProfile();
        p.bSeparateXY = 1;
        // Level 1's Y takes level 2's X, so with separate values bytes 74 and 75 must be equal.
        p.Dpi[0].Y = p.Dpi[1].X;
        ASSERT_TRUE(WriteProfile(&p, nullptr, driver.get(), WM_APPLY_PROGRESS));
        const std::vector<uint8_t> g = vm->Bytes("general");
        EXPECT_EQ(g[71] & 0x0F, c.separate ? 1 : 0) << c.sensor;
        if (c.separate) {
            EXPECT_EQ(g[74], g[75]) << c.sensor; // level 1's Y is level 2's X
            EXPECT_EQ(g[81], 0x80) << c.sensor;  // four levels: eight bytes
        } else {
            EXPECT_EQ(g[77], 0x80); // four levels: four bytes
        }
        // The low nibble of byte 70 holds the level count, four here.
        EXPECT_EQ(g[70] & 0x0F, 4) << c.sensor;
    }
}

TEST_F(DeviceLinkTest, MacrosInBothProtocols) {
    // Each protocol gets a fresh Start and an emptied macro list.
    for (int protocol : {1, 2}) {
        Start("MacProtocol=" + std::to_string(protocol) + "\n");
        ASSERT_EQ(driver->FindDev(), 1);
        MacroList().Clear();
        // Ten macros, id n pressing key 0x40 + n with a delay of 20; only eight buffers are filled
        // below.
        for (uint32_t id = 1; id <= 10; ++id) MacroList().Add(Macro(id, uint16_t(0x40 + id), 20));
        ProfileFile p = TestProfile();
        // Mode 1 buttons 1..5 and mode 2 buttons 1..4: macros 1..9 (the ninth
        // has no buffer left); mode 3 button 1 shares macro 1; button 2 names
        // a deleted macro.
        for (int k = 0; k < 5; ++k) {
            p.Keys[0][k].dwFunID = 0x05000000;
            p.Keys[0][k].dwMacroID = uint32_t(k + 1);
        }
        for (int k = 0; k < 4; ++k) {
            p.Keys[1][k].dwFunID = 0x05000000;
            p.Keys[1][k].dwMacroID = uint32_t(k + 6);
        }
        p.Keys[2][0].dwFunID = 0x05000000;
        p.Keys[2][0].dwMacroID = 1;
        p.Keys[2][1].dwFunID = 0x05000000;
        // 0x999 names no macro in the list.
        p.Keys[2][1].dwMacroID = 0x999;
        ASSERT_TRUE(WriteProfile(&p, nullptr, driver.get(), WM_APPLY_PROGRESS));

        const std::vector<uint8_t> m = vm->Bytes("matrix");
        auto word = [&m](int mode, int pos) {
            const uint8_t* b = &m[size_t(1025 + 40 * mode + 4 * pos)];
            return uint32_t(b[0] | b[1] << 8 | b[2] << 16 | uint32_t(b[3]) << 24);
        };
        // The expected word is 0x190 with the buffer number shifted left by 12 and the position
        // plus one in the low bits: the second mode's third position (k 2) holds macro 8, so 0x190
        // | 8 << 12 | 3 = 0x8193.
        for (int k = 0; k < 5; ++k) EXPECT_EQ(word(0, k), 0x190u | uint32_t(k + 1) << 12 | uint32_t(k + 1));
        for (int k = 0; k < 3; ++k) EXPECT_EQ(word(1, k), 0x190u | uint32_t(k + 6) << 12 | uint32_t(k + 1));
        EXPECT_EQ(word(1, 3), 0x194u);                 // the ninth macro: no buffer
        EXPECT_EQ(word(2, 0), 0x190u | 1u << 12 | 1u); // shares buffer 1
        EXPECT_EQ(word(2, 1), 0x152u);                 // deleted macro: the position stays unassigned
        // Buffer n holds macro n: loop count, then the press of key 0x40 + n.
        const uint8_t pause = protocol == 1 ? 2 : 20;
        for (int n = 1; n <= 8; ++n) {
            // Buffers are 128 bytes each from the start of the matrix, buffer n at (n - 1) * 128.
            const uint8_t* b = &m[size_t((n - 1) * 128)];
            EXPECT_EQ((std::vector<uint8_t>(b, b + 8)),
                      (std::vector<uint8_t>{0, 1, pause, uint8_t(0x03 + n), uint8_t(0x80 | pause), uint8_t(0x03 + n), 0, 0}))
                << "protocol " << protocol << " buffer " << n;
        }
        // Exactly these two boxes appear, in this order, with their texts as written.
        EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"Invaild key code", "Too many macro button."}));
        // After the write every macro's buffer id is 0 again.
        for (const auto& r : MacroList()) EXPECT_EQ(r->Macro_Buffer_ID, 0u); // handed back after the write
    }
}

TEST_F(DeviceLinkTest, FailuresAndWhatTheyLeaveBehind) {
    Start("ZQ5730=1\n");
    ASSERT_EQ(driver->FindDev(), 1);
    const std::vector<uint8_t> general = vm->Bytes("general");
    const std::vector<uint8_t> matrix = vm->Bytes("matrix");
    ProfileFile p = TestProfile();

    // A rate that is not one of the four codes: nothing is sent.
    p.ReportRate[0] = 0x800;
    // The rate is checked before any transfer, so the set count stays at 0.
    EXPECT_FALSE(WriteProfile(&p, nullptr, driver.get(), WM_APPLY_PROGRESS));
    EXPECT_EQ(Sets(*vm), 0u);
    p.ReportRate[0] = 0x1000;

    // The General block is refused three times: 3 x 100 ms, nothing sent.
    vm->Do("faults refuse 3");
    const auto t0 = std::chrono::steady_clock::now();
    // Each refusal costs at least 100 ms, so three of them take 300 ms or more.
    EXPECT_FALSE(WriteProfile(&p, nullptr, driver.get(), WM_APPLY_PROGRESS));
    EXPECT_GE(std::chrono::steady_clock::now() - t0, std::chrono::milliseconds(300));
    EXPECT_EQ(Sets(*vm), 0u);

    // Unplugged after the General block went out: the mode report fails,
    // the matrix is never sent.
    vm->Do("faults unplug-after 2");
    // After this failure the General block differs from before but the matrix does not, and one
    // set is counted.
    EXPECT_FALSE(WriteProfile(&p, nullptr, driver.get(), WM_APPLY_PROGRESS));
    // Plugged in again so the blocks can be read back.
    vm->Do("plug");
    EXPECT_NE(vm->Bytes("general"), general);
    EXPECT_EQ(vm->Bytes("matrix"), matrix);
    EXPECT_EQ(Sets(*vm), 1u);

    // No profile id, no device link, no open device.
    ProfileFile empty = p;
    empty.dwID = 0;
    EXPECT_FALSE(WriteProfile(&empty, nullptr, driver.get(), WM_APPLY_PROGRESS));
    EXPECT_FALSE(WriteProfile(&p, nullptr, nullptr, WM_APPLY_PROGRESS));
    // With its handle cleared the driver has no open device, and the write refuses.
    driver->ClearHandle();
    EXPECT_FALSE(WriteProfile(&p, nullptr, driver.get(), WM_APPLY_PROGRESS));
    // None of these failures shows a box.
    EXPECT_TRUE(dialogs.Boxes().empty());
}

TEST_F(DeviceLinkTest, SensorInTheMouseDiffers) {
    Start("AutoSw=1\n");
    ASSERT_EQ(driver->FindDev(), 1);
    vm->Do("set sensor-code 3"); // swapped behind the program's back
    ProfileFile p = TestProfile();
    g_bRestore = true;
    // With a different sensor in the mouse the write shows one Error box naming both codes, sends
    // nothing and still clears g_bRestore.
    EXPECT_FALSE(WriteProfile(&p, nullptr, driver.get(), WM_APPLY_PROGRESS));
    ASSERT_EQ(dialogs.Boxes().size(), 1u);
    EXPECT_EQ(dialogs.Boxes()[0].text, "Sensor unmatch: dev=0x9800, cfg=0x3050");
    EXPECT_EQ(dialogs.Boxes()[0].caption, "Error");
    EXPECT_EQ(Sets(*vm), 0u);
    EXPECT_FALSE(g_bRestore);
}

TEST_F(DeviceLinkTest, GoWithNoDevWritesWithoutAMouse) {
    vm->Do("unplug");
    Start("GoWithNoDev=1\nZQ5730=1\n");
    // No mouse is found, yet with GoWithNoDev the write succeeds; after a Start without it, the
    // same write fails.
    EXPECT_EQ(driver->FindDev(), 0);
    ProfileFile p = TestProfile();
    EXPECT_TRUE(WriteProfile(&p, nullptr, driver.get(), WM_APPLY_PROGRESS));
    Start("ZQ5730=1\n");
    EXPECT_FALSE(WriteProfile(&p, nullptr, driver.get(), WM_APPLY_PROGRESS));
}
