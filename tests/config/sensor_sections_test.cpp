/*
 * Tests how LoadConfiguration reads the SENSOR_n sections: the boxes it shows, when it fails, the
 * values and defaults stored in each SensorSlot, how DPISET, DPIHW and DPILK change the catalogue,
 * the button tables per mode, and switching sensors with set_cur_sensor. Load wraps each run in
 * the quiet OPT section so that only the sensor sections produce boxes, and returns the load
 * result along with the recorded boxes. Every load replaces the slots and catalogue changes of the
 * one before, so a test can load several times in a row.
 */
#include "ConfigTesting.h"

#include "config/AppConfig.h"
#include "config/SensorCatalogue.h"
#include "config/SensorCfg.h"

#include <gtest/gtest.h>

using namespace vorla;
using namespace vorla::testing;

namespace {

// Loads OPT (quiet) plus `sections`; `opt` adds keys to OPT.
bool Load(const std::string& sections, Boxes* boxes = nullptr, const std::string& opt = "") {
    // The recorder is scoped to this load, so boxes from earlier loads are not counted.
    BoxRecorder rec;
    // opt is appended right after kQuietOpt, so its keys land in the OPT section and not in a
    // sensor section.
    const bool ok = LoadConfiguration(Ini(std::string(kQuietOpt) + opt + sections));
    if (boxes) *boxes = rec.Boxes();
    return ok;
}

// Each case checks four results that must agree: the return value, the boxes, whether a current
// sensor exists, and whether SensorReadFailure is empty. The failing KM and MDNUM cases show no
// box and report only through SensorReadFailure. A section numbered 12 alone leaves no current
// sensor, and a bad SENSOR_2 fails the whole load even after a good SENSOR_1. 0x3327 has no
// default levels, so its missing levels fall back to 0 and each is reported; DPILK is compared
// with DPISET only when SnipMenu turns the DPI lock on.
TEST(SensorSections, MessagesAndResults) {
    struct Case {
        const char* name;
        std::string sections;
        std::string opt;
        bool ok;
        Boxes boxes;
    } cases[] = {
        {"quiet", kQuietSensor, "", true, {}},
        {"no sensor section", "", "", false, {"Warning: pSensorCfg is null"}},
        {"only in section 12", "[SENSOR_12]\nSensor=12368\n", "", false, {"Warning: pSensorCfg is null"}},
        {"same sensor twice", std::string(kQuietSensor) + "[SENSOR_3]\nSensor=12368\n", "", true,
         {"Warning: has a same sensor"}},
        {"unknown sensor", "[SENSOR_1]\nSensor=4660\nDM=2\nDPI=100,200\n", "Sensor=4660\n", true,
         {"Warning: Can't find sensor", "Warning: Wrong default dpi value: 100", "Warning: Wrong default dpi value: 200"}},
        {"dpi count differs from DM", "[SENSOR_1]\nSensor=12368\nDM=4\nDPI=750,1000\n", "", true, {"Warning: DPI != DM."}},
        {"empty dpi: defaults silently", "[SENSOR_1]\nSensor=12368\nDM=4\nDPI=\n", "", true, {}},
        {"dc count differs", "[SENSOR_1]\nSensor=12368\nDM=2\nDC=1,2,3\n", "", true, {"Warning: DC != DM."}},
        {"unsupported level", "[SENSOR_1]\nSensor=12368\nDM=2\nDPI=750,1100\n", "", true,
         {"Warning: Wrong default dpi value: 1100"}},
        {"3327 without levels", "[SENSOR_1]\nSensor=13095\nDM=2\nDPI=400\n", "Sensor=13095\n", true,
         {"Warning: DPI != DM.", "Warning: Wrong default dpi value: 0", "Warning: Wrong default dpi value: 0"}},
        {"hardware codes differ", "[SENSOR_1]\nSensor=12368\nDPISET=500,750,1000\nDPIHW=1,2\nDM=2\nDPI=500,750\n", "",
         true, {"Warning: DPISET Num != DPIHW Num"}},
        {"lock codes only with the DPI lock", "[SENSOR_1]\nSensor=12368\nDPISET=500,750\nDPILK=1\nDM=2\nDPI=500,750\n",
         "", true, {}},
        {"lock codes differ", "[SENSOR_1]\nSensor=12368\nDPISET=500,750\nDPILK=1\nDM=2\nDPI=500,750\n",
         "SnipMenu=1,1,0\n", true, {"Warning: DPISET Num != DPILK Num"}},
        {"too few button entries", "[SENSOR_1]\nSensor=12368\nKM=4\nK1_1=1,11,0,1\n", "", true,
         {"Error: Key num to small"}},
        {"malformed mark", "[SENSOR_1]\nSensor=12368\nMark1=1,2,3\nMark2=1,2,3,4\n", "", true,
         {"Error: Mark value error"}},
        {"KM 7", "[SENSOR_1]\nSensor=12368\nKM=7\n", "", false, {}},
        {"KM 22", "[SENSOR_1]\nSensor=12368\nKM=22\n", "", false, {}},
        {"KM 0", "[SENSOR_1]\nSensor=12368\nKM=0\n", "", false, {}},
        {"MDNUM 5", "[SENSOR_1]\nSensor=12368\nMDNUM=5\n", "", false, {}},
        {"a bad later section stops everything",
         std::string(kQuietSensor) + "[SENSOR_2]\nSensor=13152\nMDNUM=4\n[SENSOR_3]\nSensor=12368\n", "", false, {}},
        {"DM above 8", "[SENSOR_1]\nSensor=12368\nDM=9\n", "", true, {"Warning: DM is not 1 to 8."}},
        {"DPISET out of order", "[SENSOR_1]\nSensor=12368\nDPISET=750,500\nDM=2\nDPI=500,750\n", "", true,
         {"Warning: DPISET is not in ascending order."}},
    };
    for (const auto& c : cases) {
        Boxes boxes;
        // The unknown-sensor and 3327 cases set Sensor in OPT as well, so the section read matches
        // the sensor that becomes current.
        EXPECT_EQ(Load(c.sections, &boxes, c.opt), c.ok) << c.name;
        EXPECT_EQ(boxes, c.boxes) << c.name;
        // Success and a current sensor go together: every failing case leaves pSensorCfg null.
        EXPECT_EQ(pSensorCfg() != nullptr, c.ok) << c.name;
        EXPECT_EQ(SensorReadFailure().empty(), c.ok) << c.name;
    }
}

TEST(SensorSections, ValuesAndDefaults) {
    ASSERT_TRUE(Load(kQuietSensor));
    const SensorCfg& s = *pSensorCfg();
    EXPECT_EQ(&s, &SensorSlot(1));
    EXPECT_EQ(s.dwSensorID, 0x3050u);
    EXPECT_EQ(s.nLevelCount, 6);
    EXPECT_EQ(std::vector<uint32_t>(s.Dpi, s.Dpi + 8), (std::vector<uint32_t>{750, 1000, 1500, 2000, 2500, 3000, 3500, 4000}));
    EXPECT_EQ(s.DpiColor[0], Rgb(255, 0, 0));
    EXPECT_EQ(s.DpiColor[7], Rgb(0, 255, 255));
    EXPECT_EQ(s.nDpiRowH, 68);
    EXPECT_EQ(s.nDefLevel, 0);
    EXPECT_EQ(s.nModeCount, 3);
    EXPECT_EQ(s.nKeyCount, 10);
    EXPECT_EQ(s.nKeyRowH, 13);
    EXPECT_EQ(s.nKeyTop, 116);
    // Rates are stored as numbers: 0x125 is 293, 0x250 is 592, 0x500 is 1280 and 0x1000 is 4096;
    // every mode defaults to 1280.
    EXPECT_EQ(std::vector<uint32_t>(s.Rates, s.Rates + 4), (std::vector<uint32_t>{0x125, 0x250, 0x500, 0x1000}));
    EXPECT_EQ(std::vector<uint32_t>(s.DefRate, s.DefRate + 3), (std::vector<uint32_t>{0x500, 0x500, 0x500}));
    EXPECT_EQ(s.nrRGB, 0x20201u);
    EXPECT_EQ(s.swRGB, 0x20000u);

    // This load has only SENSOR_2, so slot 1 is cleared. DR sets modes 1 and 2 and DR_3 replaces
    // mode 3, giving 592, 592 and 4096. The nine DC numbers are three colours for DM=3. MDNUM=6
    // gives two modes and KM=6 three buttons, just as KM=4 gives two in DefaultButtonTables.
    ASSERT_TRUE(Load("[SENSOR_2]\nSensor=12368\nDR=592\nDR_3=4096\nDM=3\nDPI=500,1000,4000\nDC=1,2,3,4,5,6,7,8,9\n"
                     "MDNUM=6\nKM=6\nMark1=10,20,30,40\nMark2=1,1,1,1\nMark4=5,5,5,5\n"));
    const SensorCfg& t = *pSensorCfg();
    EXPECT_EQ(&t, &SensorSlot(2));
    EXPECT_EQ(SensorSlot(1).dwSensorID, 0u);
    EXPECT_EQ(std::vector<uint32_t>(t.DefRate, t.DefRate + 3), (std::vector<uint32_t>{0x250, 0x250, 0x1000}));
    EXPECT_EQ(std::vector<uint32_t>(t.Dpi, t.Dpi + 3), (std::vector<uint32_t>{500, 1000, 4000}));
    EXPECT_EQ(t.DpiColor[2], Rgb(7, 8, 9));
    EXPECT_EQ(t.DpiColor[3], Rgb(128, 0, 255)); // beyond DM: the defaults
    EXPECT_EQ(t.nModeCount, 2);
    EXPECT_EQ(t.nKeyCount, 3);
    // Marks are given as x, y, width and height: 10 + 30 = 40 and 20 + 40 = 60. Mark3 is missing,
    // so Mark4 is never read.
    EXPECT_EQ(t.Marks[0], (Rect{10, 20, 40, 60}));        // x, y, width, height
    EXPECT_EQ(t.Marks[1], (Rect{1, 1, 2, 2}));
    EXPECT_EQ(t.Marks[3], (Rect{}));                      // the missing third mark ends the list
}

TEST(SensorSections, DefaultLevelsWhenTheListDoesNotFit) {
    // Two DPI values do not match DM=4, so the sensor takes the eight default levels, while
    // nLevelCount still follows DM.
    ASSERT_TRUE(Load("[SENSOR_1]\nSensor=12368\nDM=4\nDPI=750,1000\n"));
    // All eight defaults are copied; only the first four are levels.
    EXPECT_EQ(pSensorCfg()->nLevelCount, 4);
    EXPECT_EQ(pSensorCfg()->Dpi[0], 750u);
    EXPECT_EQ(pSensorCfg()->Dpi[3], 2000u);
    EXPECT_EQ(pSensorCfg()->Dpi[7], 4000u);
}

TEST(SensorSections, CatalogueOverrides) {
    // Five values and no hardware codes: codes 1 to 5 even for 0x7350.
    ASSERT_TRUE(Load("[SENSOR_1]\nSensor=29520\nDPISET=100,200,300,200,500\nDM=1\nDPI=100\n", nullptr, "Sensor=29520\n"));
    // DPISET replaces the catalogue table of the sensor being loaded, here 0x7350, leaving a 0
    // after the fifth value.
    const SensorDpiTable* e = FindSensorDpiTable(0x7350);
    EXPECT_EQ(e->nCount, 5u);
    EXPECT_EQ(e->Dpi[5], 0u);
    for (int p = 0; p < 5; ++p) EXPECT_EQ(e->HwCode[p], p + 1);
    EXPECT_EQ(e->LockCode[1], 1u); // no DPI lock configured: the lock codes stay built in (p)
    EXPECT_EQ(DpiToHardwareCode(0x7350, 200), 2); // a repeated value maps to its first position

    // SnipMenu=1 turns the DPI lock on; DPIHW replaces the hardware codes, and with no DPILK the
    // lock codes become position plus one.
    ASSERT_TRUE(Load("[SENSOR_1]\nSensor=12368\nDPISET=500,750\nDPIHW=9,8\nDM=1\nDPI=500\n", nullptr, "SnipMenu=1\n"));
    e = FindSensorDpiTable(0x3050);
    EXPECT_EQ(e->HwCode[0], 9);
    EXPECT_EQ(e->LockCode[1], 2); // DPISET without DPILK: codes p + 1

    // The next load starts from the built-in catalogue again.
    ASSERT_TRUE(Load(kQuietSensor));
    EXPECT_EQ(FindSensorDpiTable(0x3050)->nCount, 11u);
}

// KM=4 gives two buttons and MDNUM=6 two modes, yet indexes 1 and 2 both copy mode 1, so the copy
// covers every mode row of Keys and not just nModeCount of them.
TEST(SensorSections, DefaultButtonTables) {
    ASSERT_TRUE(Load("[SENSOR_1]\nSensor=12368\nMDNUM=6\nKM=4\nK1_1=1,11,0,1\nK2_1=1,13,0,2\n"));
    const SensorCfg& s = *pSensorCfg();
    EXPECT_EQ(s.nModeCount, 2);
    for (int m = 1; m < 3; ++m)
        for (int k = 0; k < 2; ++k) EXPECT_EQ(s.Keys[m][k].dwFunID, s.Keys[0][k].dwFunID) << m << k;
    EXPECT_EQ(s.Keys[1][1].dwFunID, 0x01000013u);

    // No entry at all: mode 1 stays all zero and the others copy it.
    ASSERT_TRUE(Load(kQuietSensor));
    for (const auto& mode : pSensorCfg()->Keys)
        for (const KeyAssign& k : mode) EXPECT_EQ(k.dwFunID, 0u);
}

TEST(SensorSections, SetCurrentSensorAndSensorCodes) {
    // Slots 2 and 11 hold 0x3360 and 0x3327 besides slot 1, so set_cur_sensor has three sensors to
    // choose from.
    ASSERT_TRUE(Load(std::string(kQuietSensor) + "[SENSOR_2]\nSensor=13152\n[SENSOR_11]\nSensor=13095\n"));
    BoxRecorder rec;
    // The current sensor is found by id among the slots, and Config().Sensor is updated even when
    // no slot becomes current.
    set_cur_sensor(0x3360);
    EXPECT_EQ(pSensorCfg(), &SensorSlot(2));
    EXPECT_EQ(Config().Sensor, 0x3360);
    set_cur_sensor(0x3327); // read from section 11, but never current
    EXPECT_EQ(pSensorCfg(), nullptr);
    EXPECT_EQ(Config().Sensor, 0x3327);
    EXPECT_EQ(SensorSlot(11).dwSensorID, 0x3327u);
    // Id 0 never matches, even though empty slots hold 0 as their id.
    EXPECT_EQ(FindSensorCfg(0), nullptr);
    EXPECT_EQ(rec.Boxes(), Boxes{"Error: set_cur_sensor:  pSensorCfg=null for 0x3327"});

    // The sensor id for each report code from 0 to 15, with 0 where no chip reports that code; a
    // negative code gives 0 as well.
    const uint32_t byCode[] = {0, 0x5050, 0x3050, 0x9800, 0x3320, 0x3330, 0x3360, 0x3610, 0x3212,
                               0x3310, 0, 0x3325, 0x7350, 0, 0x3327, 0};
    for (int code = 0; code < 16; ++code) EXPECT_EQ(GetSenosr(code), byCode[code]) << code;
    EXPECT_EQ(GetSenosr(-1), 0u);
}

} // namespace
