/*
 * Checks how profile records get their defaults from the product configuration in the test data.
 * NewProfileRecord fills a fresh record, and AppendDefaultProfiles fills a list whose entries are
 * named by position. ApplyProfileDefaults renames list members and clears reserved8.
 * ResetProfileForSensor takes in the values of the sensor chosen with set_cur_sensor.
 */
#include "app/TextTable.h"
#include "config/AppConfig.h"
#include "config/Configuration.h"
#include "config/SensorCfg.h"
#include "platform/RecordingDialogs.h"
#include "profile/ProfileCodec.h"
#include "profile/ProfileDefaults.h"

#include <gtest/gtest.h>

using namespace vorla;

namespace {

class ProfileDefaultsTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetDialogs(&boxes);
        // Every expected value below comes from this configuration, so a failed load stops the
        // test here.
        ASSERT_TRUE(LoadConfiguration(std::string(VORLA_TEST_DATA) + "/profile/product/"));
        // The text under this key is the prefix of the default names, so list position 5 becomes
        // "Profile 5".
        SetText("tc_msg35", "Profile ");
    }
    void TearDown() override { SetDialogs(nullptr); }
    RecordingDialogs boxes;
};

} // namespace

TEST_F(ProfileDefaultsTest, NewRecordTakesTheSensorDefaults) {
    const ProfileFile p = NewProfileRecord();
    EXPECT_EQ(p.dwMagic, ProfileMagic);
    EXPECT_NE(p.dwID, 0u);
    EXPECT_EQ(ProfileName(p), ""); // a fresh record has no name
    // Report rates, DPI levels, colours, sensor id and key functions are the defaults of the test
    // configuration.
    EXPECT_EQ(p.ReportRate[0], 0x1000u);
    EXPECT_EQ(p.ReportRate[1], 0x500u);
    EXPECT_EQ(p.ReportRate[2], 0x1000u); // DR_3 defaults to DR
    EXPECT_EQ(p.Dpi[1].X, 1000);
    EXPECT_EQ(p.Dpi[1].Color, 0x00FF00u);
    EXPECT_EQ(p.dwSensorID, 0x3050u);
    EXPECT_EQ(p.nrRGB.Mode, 2);
    EXPECT_EQ(p.nrRGB.LoopColo, 2);
    EXPECT_EQ(p.nrRGB.Parameter, 1);
    EXPECT_EQ(p.swRGB.Mode, 2);
    EXPECT_EQ(p.SystemMouse[kWheelLines], 3);
    EXPECT_EQ(p.SystemMouse[kDoubleClickTime], 550);
    EXPECT_EQ(p.SystemMouse[kPointerSpeed], 10);
    EXPECT_EQ(p.SystemMouse[kEnhancePrecision], 0);
    EXPECT_EQ(p.nSilentLevel, 5);
    // Three colour bytes packed lowest first: 10 | 20 << 8 | 30 << 16.
    EXPECT_EQ(p.GunColor[0], 10u | (20u << 8) | (30u << 16));
    EXPECT_EQ(p.Keys[0][0].dwFunID, 0x01000011u);
    EXPECT_EQ(p.Keys[0][1].dwFunID, 0x01000013u);
    EXPECT_EQ(p.Keys[2][1].dwFunID, 0x01000013u); // modes 2 and 3 copy mode 1
}

TEST_F(ProfileDefaultsTest, ListPositionNamesAndUnknownSensor) {
    ProfileList list;
    AppendDefaultProfiles(list);
    ASSERT_EQ(list.Count(), 5u);
    EXPECT_EQ(ProfileName(*list.profiles[4]), "Profile 5");

    ProfileFile* third = list.profiles[2].get();
    SetProfileName(*third, "Renamed");
    // A reserved byte set by hand shows that ApplyProfileDefaults clears reserved8.
    third->reserved8[3] = 9;
    // With the list given, a member is named by its position, so index 2 becomes "Profile 3".
    ApplyProfileDefaults(*third, &list);
    EXPECT_EQ(ProfileName(*third), "Profile 3");
    EXPECT_EQ(third->reserved8[3], 0);

    ProfileFile loose = *third;
    SetProfileName(loose, "Loose");
    // The copy has the same id as the third profile yet keeps its name, so list membership is not
    // decided by id.
    ApplyProfileDefaults(loose, &list); // not in the list: keeps its name
    EXPECT_EQ(ProfileName(loose), "Loose");

    Config().Sensor = 0x9999; // no definition: DPI levels and sensor id stay zero
    ApplyProfileDefaults(loose);
    EXPECT_EQ(loose.Dpi[0].X, 0);
    EXPECT_EQ(loose.dwSensorID, 0u);
}

TEST_F(ProfileDefaultsTest, ResetForSensorKeepsLightingAndNames) {
    ProfileFile p = NewProfileRecord();
    SetProfileName(p, "Mine");
    p.nMode = 2;
    p.nrRGB.Mode = 8;
    p.SystemMouse[kPointerSpeed] = 17;
    // Chooses another sensor of the configuration. The assertion confirms that the test data
    // defines it.
    set_cur_sensor(0x3360);
    ASSERT_NE(pSensorCfg(), nullptr);
    // The reset returns the mode to 0 and takes the sensor id and DPI levels from the new sensor,
    // under which level 2 is 0. Lighting, mouse settings and name stay as they were.
    ResetProfileForSensor(p);
    EXPECT_EQ(p.nMode, 0);
    EXPECT_EQ(p.dwSensorID, 0x3360u);
    EXPECT_EQ(p.Dpi[0].X, 1000);
    EXPECT_EQ(p.Dpi[2].X, 0);
    EXPECT_EQ(p.nrRGB.Mode, 8);
    EXPECT_EQ(p.SystemMouse[kPointerSpeed], 17);
    EXPECT_EQ(ProfileName(p), "Mine");
}
