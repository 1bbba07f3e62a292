// The bundled product folder: the shipped cfg.ini loads without a message
// and describes a complete product.
#include "ConfigTesting.h"

#include "config/AppConfig.h"
#include "config/DefaultKeyTable.h"
#include "config/SensorCfg.h"

#include <gtest/gtest.h>

using namespace vorla;
using namespace vorla::testing;

TEST(ProductConfig, LoadsWithoutAMessage) {
    BoxRecorder rec;
    ASSERT_TRUE(LoadConfiguration(std::string(VORLA_SOURCE_DIR) + "/product/"));
    EXPECT_TRUE(rec.Boxes().empty()) << rec.Boxes().front();

    const AppConfig& c = Config();
    EXPECT_EQ(c.Sensor, 0x3050);
    EXPECT_EQ(c.rcSubDlg.Width(), 912);
    EXPECT_EQ(c.rcSubDlg.Height(), 500);
    EXPECT_FALSE(c.appdir.empty());

    int defined = 0;
    for (int n = 1; n <= kSensorSlots; ++n) {
        const SensorCfg& s = SensorSlot(n);
        if (s.dwSensorID == 0) continue;
        ++defined;
        EXPECT_EQ(FindSensorCfg(s.dwSensorID), &s) << n;
        for (int m = 0; m < s.nModeCount; ++m)
            for (int k = 0; k < s.nKeyCount; ++k) EXPECT_NE(s.Keys[m][k].dwFunID, 0u) << n << " " << m << " " << k;
        for (int k = 0; k < s.nKeyCount; ++k) EXPECT_NE(s.Marks[k].right, 0) << n << " mark " << k;
    }
    EXPECT_GE(defined, 3);

    // Every button label of the current sensor lies inside the page area.
    const SensorCfg& cur = *pSensorCfg();
    for (int k = 0; k < cur.nKeyCount; ++k) EXPECT_LE(DefaultKeyTable()[0][k].rcLabel[3], c.rcSubDlg.Height()) << k;
}
