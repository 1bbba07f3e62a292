// Sensor values no mouse can have are warned about by the configuration
// check, while start-up reads them without a new box.
#include "ConfigTesting.h"

#include "config/SensorCfg.h"
#include "config/SensorChecks.h"

#include <gtest/gtest.h>

using namespace vorla;
using namespace vorla::testing;

TEST(SensorChecks, ImpossibleValuesAreNamedWithTheirKey) {
    struct Case {
        const char* keys; // added to a quiet SENSOR_1 (DM=6)
        std::vector<std::string> warnings;
    } cases[] = {
        {"", {}},
        {"RATE1=293\nRATE2=592\nRATE3=1280\nRATE4=4096\nDR=293\nDR_2=4096\nDR_3=592\nDEFLEVEL=5\n", {}},
        {"RATE1=-1\n", {"SENSOR_1: RATE1=-1 is not a report rate (293, 592, 1280 or 4096)"}},
        {"RATE3=1000\n", {"SENSOR_1: RATE3=1000 is not a report rate (293, 592, 1280 or 4096)"}},
        {"RATE2=0\nRATE3=12345\n", {}}, // a 0 ends the offered rates: what follows is never read
        {"DR=-5\nDR_2=1280\n",
         {"SENSOR_1: DR=-5 is not a report rate (293, 592, 1280 or 4096)",
          "SENSOR_1: DR_3=-5 is not a report rate (293, 592, 1280 or 4096)"}}, // DR_3 defaults to DR
        {"DEFLEVEL=2147483647\n", {"SENSOR_1: DEFLEVEL=2147483647 is not one of the 6 levels (0 to 5)"}},
        {"DEFLEVEL=-1\n", {"SENSOR_1: DEFLEVEL=-1 is not one of the 6 levels (0 to 5)"}},
        {"DEFLEVEL=6\n", {"SENSOR_1: DEFLEVEL=6 is not one of the 6 levels (0 to 5)"}},
        {"KEYH=-2\nKEYY=-1\nDPIH=-68\n",
         {"SENSOR_1: DPIH=-68 is negative", "SENSOR_1: KEYH=-2 is negative", "SENSOR_1: KEYY=-1 is negative"}},
    };
    for (const Case& c : cases) {
        BoxRecorder boxes;
        ASSERT_TRUE(LoadConfiguration(Ini(std::string(kQuietOpt) + kQuietSensor + c.keys))) << c.keys;
        EXPECT_TRUE(boxes.Boxes().empty()) << c.keys; // start-up shows nothing new
        EXPECT_EQ(CheckSensorValues(1, SensorSlot(1)), c.warnings) << c.keys;
    }
}
