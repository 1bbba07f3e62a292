#include "ConfigTesting.h"

#include "config/AppConfig.h"
#include "config/DefaultEntries.h"
#include "config/DefaultKeyTable.h"
#include "config/OptReader.h"
#include "config/SensorCfg.h"

#include <gtest/gtest.h>

using namespace vorla;
using namespace vorla::testing;

namespace {

TEST(DefaultEntries, FunctionRules) {
    ReadOptSection(Ini("[OPT]\nMacProtocol=1\nappdir=V\nFW=15\nExKey1=7\nExKey2=8\n"), Config());
    struct Case {
        const char* value;
        uint32_t funId, parameter, combo;
        int32_t matrix;
        Boxes boxes;
    } cases[] = {
        {"8,A6,2,3", 0x080000A6, 2, 0, 3, {}},                        // sniper keeps its parameter
        {"8,A4,F00A03,4", 0x080000A4, 0xF00A03, 0, 4, {}},            // fire key
        {"8,AD,1234,5", 0x080000AD, 0x1234, 0, 5, {}},                // custom key
        {"8,A8,99,6", 0x080000A8, 0, 0, 6, {}},                       // DPI up: no parameter
        {"2,41,13,1", 0x020000A1, 0, 0x4103, 1, {}},                  // bit 0x10 of p dropped
        {"2,41,0,1", 0x020000A1, 0, 0x4100, 1, {}},
        {"8,C0,12,2", 0x080000C0, 0x12 | (uint32_t(41) << 16), 0, 2, {}}, // GunValue[2*3+1] = 41
        {"8,C0,10012,2", 0x080000C0, 0x10012, 0, 2, {}},              // p not below 0x10000: as is
        {"8,C0,37,2", 0x080000C0, 0x37, 0, 2, {}},                    // option 3: no value added
        {"B,1,0,9", 0x0B000001, 8, 0, 9, {}},                         // ExKey2
        {"B,4,0,9", 0x0B000004, 0, 0, 9, {"UnSet ExKey Value: Error"}}, // place 4 is never set
        {"B,2,0,9", 0x0B000002, 0, 0, 9, {"UnSet ExKey Value: Error"}},
        {"B,5,0,9", 0x0B000005, 0, 0, 9, {"UnSet ExKey Value: Error", "Wrong ExKey Index: Error"}},
        {"101,111,0,10A", 0x01000011, 0, 0, 0x0A, {}},                // only the low byte of t, c and x
    };
    for (const auto& c : cases) {
        BoxRecorder rec;
        KeyAssign table[kKeyCount] = {};
        EXPECT_EQ(ReadDefaultEntries(Ini(std::string("[S]\nK3_1=") + c.value + "\n"), "S", 1, table), 1) << c.value;
        const KeyAssign& e = table[2];
        EXPECT_EQ(e.dwFunID, c.funId) << c.value;
        EXPECT_EQ(e.dwParameter, c.parameter) << c.value;
        EXPECT_EQ(e.stCombo, c.combo) << c.value;
        EXPECT_EQ(e.nMatrixIndex, c.matrix) << c.value;
        EXPECT_EQ(rec.Boxes(), c.boxes) << c.value;
    }
}

TEST(DefaultEntries, CountsAndSkips) {
    BoxRecorder rec;
    KeyAssign table[kKeyCount] = {};
    table[4].dwFunID = 0x55; // an entry without a key keeps what it held
    const IniFile ini = Ini("[S]\nK1_2=1,11,0,1\nK2_2=1,13,0\nK3_2=x,1,2,3\nK4_2=\nK6_2=1,12,0,6,9\nK10_2=1,14,0,A\n"
                            "K11_2=1,15,0,B\nK1_1=1,13,0,1\n");
    EXPECT_EQ(ReadDefaultEntries(ini, "S", 2, table), 3);
    EXPECT_EQ(table[0].dwFunID, 0x01000011u);
    EXPECT_EQ(table[1].dwFunID, 0u);        // three numbers: skipped
    EXPECT_EQ(table[2].dwFunID, 0u);        // not hexadecimal: skipped
    EXPECT_EQ(table[4].dwFunID, 0x55u);
    EXPECT_EQ(table[5].dwFunID, 0x01000012u); // a fifth number is never looked at
    EXPECT_EQ(table[9].nMatrixIndex, 10);
    EXPECT_TRUE(rec.Boxes().empty());
}

// A button that mode 2 or 3 leaves out keeps the previous mode's entry;
// an entry that is given replaces the whole previous one.
TEST(DefaultEntries, ModesCarryOverButtonsTheyLeaveOut) {
    BoxRecorder rec;
    ASSERT_TRUE(LoadConfiguration(Ini(std::string(kQuietOpt) +
                                      "[SENSOR_1]\nSensor=12368\nKM=6\n"
                                      "K1_1=1,11,0,1\nK2_1=8,A4,F00A03,2\nK3_1=2,43,1,3\n"
                                      "K2_2=1,13,0,2\n"
                                      "K3_3=1,12,0,3\n")));
    const SensorCfg& s = *pSensorCfg();
    EXPECT_EQ(rec.Boxes(), (Boxes{"Error: Key num to small", "Error: Key num to small"})); // modes 2 and 3
    // mode 2: button 1 (left out) and button 3 from mode 1, button 2 its own, without the fire parameter
    EXPECT_EQ(s.Keys[1][0].dwFunID, 0x01000011u);
    EXPECT_EQ(s.Keys[1][1].dwFunID, 0x01000013u);
    EXPECT_EQ(s.Keys[1][1].dwParameter, 0u);
    EXPECT_EQ(s.Keys[1][2].stCombo, 0x4301u);
    // mode 3: buttons 1 and 2 from mode 2, button 3 its own
    EXPECT_EQ(s.Keys[2][1].dwFunID, 0x01000013u);
    EXPECT_EQ(s.Keys[2][2].dwFunID, 0x01000012u);
    EXPECT_EQ(s.Keys[2][2].stCombo, 0u);
}

TEST(DefaultKeyTable, LabelRectanglesFollowTheLayout) {
    struct Case {
        const char* opt;
        const char* sensor;
        int32_t x, top0, pitch;
    } cases[] = {
        {"", "", 90, 116, 43},                          // ptKey y 0: KEYY 116, KEYH 13
        {"ptKey=20,0\n", "KEYY=60\nKEYH=8\n", 20, 60, 38},
        {"ptKey=15,200\n", "KEYY=60\n", 15, 200, 43},   // a y of its own wins over KEYY
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(LoadConfiguration(Ini(std::string(kQuietOpt) + c.opt + "[SENSOR_1]\nSensor=12368\nK1_1=1,11,0,1\n" +
                                          c.sensor)))
            << c.opt;
        const KeyTable& t = DefaultKeyTable();
        for (int m = 0; m < kModeCount; ++m) {
            for (int k = 0; k < kKeyCount; ++k) {
                const int32_t top = c.top0 + k * c.pitch;
                EXPECT_EQ(t[m][k].rcLabel[0], c.x) << c.opt << m << k;
                EXPECT_EQ(t[m][k].rcLabel[1], top) << c.opt << m << k;
                EXPECT_EQ(t[m][k].rcLabel[2], c.x + 134) << c.opt << m << k;
                EXPECT_EQ(t[m][k].rcLabel[3], top + 30) << c.opt << m << k;
            }
        }
        EXPECT_EQ(t[2][0].dwFunID, 0x01000011u); // functions come from the sensor definition
    }
    set_cur_sensor(0x1234);
    EXPECT_FALSE(BuildDefaultKeyTable());
    EXPECT_EQ(DefaultKeyTable()[0][0].dwFunID, 0u);
}

} // namespace
