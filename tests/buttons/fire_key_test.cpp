// Fire keys: the parameter packing, the key menu's mouse actions and the key
// a single captured modifier stands for.
#include "buttons/FireKey.h"

#include "keys/KeyNames.h"

#include <gtest/gtest.h>

namespace vorla {
namespace {

TEST(FireKey, ParameterPacksKeySpeedAndCount) {
    struct Row {
        FireKeyValues values;
        uint32_t parameter;
    } rows[] = {
        {{kFireDefaultKey, kFireDefaultSpeed, kFireDefaultCount}, 0x00410501},
        {{0xF0, 255, 0}, 0x00F0FF00},
        {{0xA2, 5, 255}, 0x00A205FF},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(PackFireParameter(r.values), r.parameter);
        const FireKeyValues back = UnpackFireParameter(r.parameter);
        EXPECT_EQ(back.key, r.values.key);
        EXPECT_EQ(back.speed, r.values.speed);
        EXPECT_EQ(back.count, r.values.count);
    }
    // Bits above the key are not part of it.
    EXPECT_EQ(UnpackFireParameter(0xFF410501).key, 0x41);
}

TEST(FireKey, MenuIdsOneToSevenAreTheMouseActions) {
    struct Row {
        uint32_t id;
        uint8_t action;
    } rows[] = {{0, 0}, {1, 0xF0}, {3, 0xF2}, {7, 0xF6}, {kFireMenuKeyboard, 0}, {255, 0}};
    for (const Row& r : rows) EXPECT_EQ(FireMenuMouseAction(r.id), r.action) << r.id;
}

TEST(FireKey, ASingleModifierBecomesItsOwnKey) {
    struct Row {
        uint8_t bit, key;
    } rows[] = {
        {kModLCtrl, VK_LCONTROL}, {kModLShift, VK_LSHIFT}, {kModLAlt, VK_LMENU}, {kModLWin, VK_LWIN},
        {kModRCtrl, VK_RCONTROL}, {kModRShift, VK_RSHIFT}, {kModRAlt, VK_RMENU}, {kModRWin, VK_RWIN},
        {0, 0},                   {kModLCtrl | kModLShift, 0},
    };
    for (const Row& r : rows) EXPECT_EQ(FireModifierKey(r.bit), r.key) << int(r.bit);
}

} // namespace
} // namespace vorla
