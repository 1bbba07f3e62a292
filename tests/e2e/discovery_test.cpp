// Finding and identifying the virtual mouse through the real library.
#include "tests/e2e/DeviceLinkFixture.h"
#include "app/Log.h"
#include "tests/support/FakeHidraw.h"

#include <cerrno>
#include <mutex>

using namespace vorla;
using testsupport::DeviceLinkTest;
using testsupport::SensorSection;

TEST_F(DeviceLinkTest, FindsTheMouseAndReadsItsState) {
    Start("");
    EXPECT_EQ(driver->Count(), 1);
    ASSERT_EQ(driver->FindDev(), 1);
    EXPECT_TRUE(driver->IsOpen());
    EXPECT_NE(driver->m_hGeneral, nullptr);
    EXPECT_NE(driver->m_hMode, nullptr);
    EXPECT_NE(driver->NotifyHandle(), nullptr);
    EXPECT_EQ(g_nCurDpiLevel, 1); // position 2 of the factory levels
    EXPECT_EQ(g_nCurMode, -1);    // read only for firmware family 15
    EXPECT_TRUE(dialogs.Boxes().empty());
    driver->ClearHandle();
    EXPECT_FALSE(driver->IsOpen());
    EXPECT_EQ(driver->NotifyHandle(), nullptr);
}

TEST_F(DeviceLinkTest, ProductIdCandidates) {
    struct Case {
        const char* what;
        std::string opt;
        int mousePid;
        int found;
    } cases[] = {
        {"configured id", "PID=4660\n", 0x1234, 1},
        {"first fallback", "PID=4660\n", 0x2E41, 1},
        {"second fallback", "PID=4660\n", 0x0063, 1},
        {"configured 0x0063 still tries 0x2E41 first", "PID=99\n", 0x2E41, 1},
        {"another mouse", "", 0x1235, 0},
    };
    for (const Case& c : cases) {
        vm->Do("set pid " + std::to_string(c.mousePid));
        Start(c.opt);
        EXPECT_EQ(driver->FindDev(), c.found) << c.what;
    }
}

TEST_F(DeviceLinkTest, FirmwareFamily15ReadsTheLongBlockAndTheMode) {
    vm->Do("set fw 15");
    vm->Do("press 9"); // mode switch: mode 2
    Start("FW=15\n");
    ASSERT_EQ(driver->FindDev(), 1);
    EXPECT_EQ(g_nCurMode, 2);
    Start(""); // a 153-byte configuration does not see this mouse
    EXPECT_EQ(driver->FindDev(), 0);
}

TEST_F(DeviceLinkTest, ProductStringCheck) {
    vm->Do("set product-string GAMING mouse");
    Start("MatchStr=1\n"); // empty USBString: "Gaming Mouse", any case
    EXPECT_EQ(driver->FindDev(), 1);
    Start("MatchStr=1\nUSBString=Vorla Gaming Mouse\n");
    EXPECT_EQ(driver->FindDev(), 0);
    EXPECT_FALSE(driver->IsOpen());
    Start("MatchStr=0\nUSBString=Vorla Gaming Mouse\n");
    EXPECT_EQ(driver->FindDev(), 1);
}

TEST_F(DeviceLinkTest, IdentityCode) {
    Start("PSD=5A,C3,1E,77,09,B4\n"); // the virtual mouse's code
    EXPECT_EQ(driver->FindDev(), 1);
    Start("PSD=0,0,0,0,0,0\n");
    EXPECT_EQ(driver->FindDev(), 1);
    Start("PSD=5A,C3,1E,77,09,B5\n");
    EXPECT_EQ(driver->FindDev(), -1);
    EXPECT_FALSE(driver->IsOpen());
    ASSERT_EQ(dialogs.Boxes().size(), 1u);
    EXPECT_EQ(dialogs.Boxes()[0].text, "     Psd unmatch!    ");
    EXPECT_EQ(dialogs.Boxes()[0].caption, "Warning");
}

TEST_F(DeviceLinkTest, SensorCheck) {
    const std::string two = SensorSection() + "[SENSOR_2]\nSensor=38912\nDM=4\nDPI=1000,2000,3000,4000\nMDNUM=9\nKM=16\n";
    vm->Do("set sensor-code 3"); // 0x9800
    Start("AutoSw=0\n", two);
    EXPECT_EQ(driver->FindDev(), -1);
    EXPECT_TRUE(driver->IsOpen()); // the handles stay open
    Start("AutoSw=1\n", two);
    EXPECT_EQ(driver->FindDev(), 1);
    EXPECT_EQ(Config().Sensor, 0x9800);
    ASSERT_NE(pSensorCfg(), nullptr);
    EXPECT_EQ(pSensorCfg()->dwSensorID, 0x9800u);

    vm->Do("set sensor-code 10"); // no sensor has this code
    Start("");
    EXPECT_EQ(driver->FindDev(), 1);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"     Senr error    "});
}

TEST_F(DeviceLinkTest, CurrentLevelFallbacks) {
    Start("");
    // Position 0 with level 1 disabled: level 0.
    std::vector<uint8_t> g = vm->Bytes("general");
    struct Case {
        uint8_t b70, firstLevel;
        int level;
    } cases[] = {{0x06, 0x82, 0}, {0x96, 0x02, 6}, {0x36, 0x02, 2}};
    for (const Case& c : cases) {
        // Written through the library as the program would.
        g[70] = c.b70;
        g[73] = c.firstLevel;
        ASSERT_EQ(driver->FindDev(), 1);
        ASSERT_TRUE(driver->SendCommand(kReportGeneral, 153, g.data(), driver->m_hGeneral));
        ASSERT_EQ(driver->FindDev(), 1);
        EXPECT_EQ(g_nCurDpiLevel, c.level) << int(c.b70);
    }
}

TEST_F(DeviceLinkTest, MouseWithoutModeAndEventInterfaces) {
    vm->Do("faults drop mode");
    vm->Do("faults drop event");
    Start("FW=1\nZQ5730=1\n");
    ASSERT_EQ(driver->FindDev(), 1);
    EXPECT_EQ(driver->m_hMode, nullptr);
    EXPECT_EQ(driver->NotifyHandle(), nullptr);
    uint8_t mode[8];
    EXPECT_FALSE(driver->GetMode(mode));
    EXPECT_FALSE(driver->SetMode(2, nullptr, 0x1000, 0x500, 0x125, false));

    vm->Do("faults drop general");
    EXPECT_EQ(driver->FindDev(), 0);
}

TEST_F(DeviceLinkTest, TwoMice) {
    vm->Do("faults twins on");
    Start("");
    EXPECT_EQ(driver->Count(), 2);
    vm->Do("faults twins off");
    EXPECT_EQ(driver->Count(), 1);
    vm->Do("unplug");
    EXPECT_EQ(driver->Count(), 0);
    EXPECT_EQ(driver->FindDev(), 0);
}

TEST_F(DeviceLinkTest, RefusedTransfersCostThreeAttempts) {
    Start("");
    ASSERT_EQ(driver->FindDev(), 1);
    vm->Do("faults refuse 3");
    uint8_t g[153];
    const auto t0 = std::chrono::steady_clock::now();
    EXPECT_FALSE(driver->GetCommand(kReportGeneral, 153, g, driver->m_hGeneral));
    const auto spent = std::chrono::steady_clock::now() - t0;
    EXPECT_GE(spent, std::chrono::milliseconds(300)); // 100 ms after each failed attempt
    EXPECT_NE(vm->Do("show").find("3 refused"), std::string::npos);
    EXPECT_TRUE(driver->GetCommand(kReportGeneral, 153, g, driver->m_hGeneral));

    vm->Do("faults refuse 2"); // two refusals, the third attempt goes through
    EXPECT_TRUE(driver->GetCommand(kReportGeneral, 153, g, driver->m_hGeneral));
}

TEST_F(DeviceLinkTest, ModeReport) {
    Start("ZQ5730=1\n");
    ASSERT_EQ(driver->FindDev(), 1);
    uint8_t level = 5;
    ASSERT_TRUE(driver->SetMode(2, &level, 0x1000, 0x125, 0x500, false));
    // Factory mode report 01 04 02 04 02 03 01 00: only mode 2's rate and the level change.
    EXPECT_EQ(vm->Bytes("mode"), (std::vector<uint8_t>{2, 4, 1, 4, 5, 3, 1, 0}));
    ASSERT_TRUE(driver->SetMode(3, nullptr, 0x1000, 0x125, 0x777, false));
    EXPECT_EQ(vm->Bytes("mode"), (std::vector<uint8_t>{3, 4, 1, 0, 5, 3, 1, 0}));
    ASSERT_TRUE(driver->SetMode(1, &level, 0x1000, 0x125, 0x500, true));
    EXPECT_EQ(vm->Bytes("mode"), (std::vector<uint8_t>{1, 3, 4, 3, 2, 3, 1, 0})); // DEFLEVEL 1 + 1

    driver->ClearHandle();
    EXPECT_FALSE(driver->SetMode(1, nullptr, 0x1000, 0x125, 0x500, false));
}

TEST_F(DeviceLinkTest, MissingLibraryOrExports) {
    testsupport::LoadDeviceConfig("");
    CUSBDriver missing;
    EXPECT_FALSE(missing.Load(nullptr, "libquorvel-missing.so"));
    EXPECT_FALSE(missing.Loaded());
    EXPECT_EQ(missing.FindDev(), 0);
    EXPECT_EQ(missing.Count(), 0);
    CUSBDriver wrong; // a real library without the exports
    EXPECT_FALSE(wrong.Load(nullptr, "libm.so.6"));
    EXPECT_EQ(wrong.FindDev(), 0);
}

namespace {
// The listener thread logs too: the sink is called from more than one thread.
std::mutex g_logMutex;
std::vector<std::string> g_log;
void CollectLog(const std::string& text) {
    std::lock_guard<std::mutex> lock(g_logMutex);
    g_log.push_back(text);
}
std::vector<std::string> TakeLog() {
    std::lock_guard<std::mutex> lock(g_logMutex);
    std::vector<std::string> out;
    out.swap(g_log);
    return out;
}
} // namespace

// A hidraw node of the mouse that the user may not open: no mouse is found,
// and the node is named (and logged) so the window can say why. Nodes that
// are not the mouse's, or missing ones, are no access problem, and neither is
// a refused node when another node of the mouse opens.
TEST_F(DeviceLinkTest, NodeOfTheMouseTheUserMayNotOpen) {
    const std::vector<uint8_t> vendor = testsupport::VendorDescriptor(153);
    struct Case {
        const char* what;
        const char* hidId;
        std::vector<uint8_t> descriptor;
        bool node;       // hidraw4 exists, refused (mode 000)
        bool opensToo;   // hidraw5, the same again, opens (a plain file, not a device)
        std::string opt; // PID=4660 is 0x1234
        bool named;
    } cases[] = {
        {"the configured mouse", "0003:00003C5E:00002E41", vendor, true, false, "", true},
        {"a built-in product id", "0003:00003C5E:00000063", vendor, true, false, "PID=4660\n", true},
        {"a product id discovery never tries", "0003:00003C5E:00001235", vendor, true, false, "", false},
        {"another vendor", "0003:0000046D:00002E41", vendor, true, false, "", false},
        {"only the boot mouse interface", "0003:00003C5E:00002E41", testsupport::BootMouseDescriptor(), true, false,
         "", false},
        {"the node is missing", "0003:00003C5E:00002E41", vendor, false, false, "", false},
        {"another node of the mouse opens", "0003:00003C5E:00002E41", vendor, true, true, "", false},
    };
    vm->Do("unplug"); // the virtual mouse serves only its own user anyway
    SetDebugOutputSink(&CollectLog);
    for (const Case& c : cases) {
        testsupport::FakeHidraw sysfs;
        sysfs.Add("hidraw4", c.hidId, c.descriptor);
        if (c.node) sysfs.AddNode("hidraw4", true);
        if (c.opensToo) {
            sysfs.Add("hidraw5", c.hidId, c.descriptor);
            sysfs.AddNode("hidraw5", false);
        }
        Start("Debug=1\n" + c.opt);
        TakeLog();
        int found = -9;
        {
            testsupport::AsOrdinaryUser user;
            ASSERT_TRUE(user.Active());
            found = driver->FindDev();
        }
        EXPECT_EQ(found, 0) << c.what;
        const AccessDenial& denied = driver->AccessDenied();
        EXPECT_EQ(denied.error, c.named ? EACCES : 0) << c.what;
        EXPECT_EQ(denied.node, c.named ? sysfs.NodePath("hidraw4") : std::string()) << c.what;
        const std::string line = "FindDev: no access to " + sysfs.NodePath("hidraw4") + " (Permission denied)";
        bool logged = false;
        for (const std::string& l : TakeLog()) logged = logged || l.find(line) != std::string::npos;
        EXPECT_EQ(logged, c.named) << c.what;
        driver.reset();
    }
    SetDebugOutputSink(nullptr);
    LogStart(0);
}
