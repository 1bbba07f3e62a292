// Gun presets: the parameter packing both ways, the default values from the
// configuration, the picture names.
#include "buttons/GunPresets.h"

#include "config/AppConfig.h"

#include <gtest/gtest.h>

#include <cstring>

namespace vorla {
namespace {

// Traced from the rows: gun in bits 0-3, option in bits 4-7, speed in bits 8-15, value in bits
// 16-23. So {1, 1, 45, 10} packs to 0x002D0A11.
TEST(GunPresets, ParameterPacksValueSpeedOptionAndGun) {
    struct Row {
        const char* name;
        GunRecord record;
        uint32_t parameter;
    } rows[] = {
        {"defaults", {0, 0, 0, kGunDefaultSpeed}, 0x00001900},
        {"every field", {6, 2, 63, 255}, 0x003FFF26},
        {"4X option of the AKM", {1, 1, 45, 10}, 0x002D0A11},
        {"gun and option keep four bits", {0x1F, 0x12, 1, 1}, 0x0001012F},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(PackGunParameter(r.record), r.parameter);
        const GunRecord back = UnpackGunParameter(r.parameter);
        // Only four bits of gun and option survive, so 0x1F and 0x12 come back as 0xF and 0x2.
        EXPECT_EQ(back.gun, r.record.gun & 0xF);
        EXPECT_EQ(back.option, r.record.option & 0xF);
        EXPECT_EQ(back.value, r.record.value);
        EXPECT_EQ(back.speed, r.record.speed);
    }
}

// The default is GunValue[gun * 3 + option]. Gun 2, option 1 reads byte 7, which is 107 here.
// Option 3 and guns outside 0-6 give 0.
TEST(GunPresets, DefaultValueIsByteGunTimesThreePlusOption) {
    AppConfig& c = Config();
    uint8_t saved[kGunValueBytes];
    // Config() is shared by every test, so its bytes are saved here and put back at the end.
    std::memcpy(saved, c.GunValue, sizeof saved);
    for (int i = 0; i < kGunValueBytes; ++i) c.GunValue[i] = uint8_t(100 + i);
    struct Row {
        int gun, option, value;
    } rows[] = {
        {0, 0, 100}, {0, 2, 102}, {2, 1, 107}, {6, 2, 120}, // inside the table
        {7, 0, 0},   {-1, 0, 0},  {6, 3, 0},                // outside: 0
    };
    for (const Row& r : rows) EXPECT_EQ(GunDefaultValue(r.gun, r.option), r.value) << r.gun << "/" << r.option;
    std::memcpy(c.GunValue, saved, sizeof saved);
}

TEST(GunPresets, PictureNamesOfTheSevenGuns) {
    EXPECT_STREQ(GunPictureBase(0), "gun-m4");
    EXPECT_STREQ(GunPictureBase(6), "gun-UZI");
    EXPECT_STREQ(GunPictureBase(7), "");
    EXPECT_STREQ(GunPictureBase(-1), "");
}

} // namespace
} // namespace vorla
