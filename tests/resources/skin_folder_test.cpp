/*
 * Checks how the skin helpers build paths from the one application folder given to
 * SetSkinAppFolder, and how messages for missing images are worded. Every path expected below
 * comes from the folder set at the start of the first test.
 */
#include "resources/SkinFolder.h"

#include <gtest/gtest.h>

using namespace vorla;

TEST(SkinFolder, PathsFollowTheApplicationFolder) {
    SetSkinAppFolder("/opt/vorla"); // a missing separator is added
    EXPECT_EQ(SkinAppFolder(), "/opt/vorla/");
    EXPECT_EQ(SkinPath("msg_nr.png"), "/opt/vorla/skins/msg_nr.png");
    EXPECT_EQ(NaviSkinPath("navi_btn1_nr.png"), "/opt/vorla/skins/navi/navi_btn1_nr.png");
    EXPECT_EQ(ChijiSkinPath("gun-m4-ov.png"), "/opt/vorla/skins/chiji/gun-m4-ov.png");
    EXPECT_EQ(AppFontPath(), "/opt/vorla/appfont.ttf");
    const auto menu = MenuImagePaths();
    // The eight menu images form two groups of four, menu then menusub, and each group is in the
    // order nr, ov, ov, nr.
    const char* names[8] = {"menu_nr.bmp",    "menu_ov.bmp",    "menu_ov.bmp",    "menu_nr.bmp",
                            "menusub_nr.bmp", "menusub_ov.bmp", "menusub_ov.bmp", "menusub_nr.bmp"};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(menu[size_t(i)], std::string("/opt/vorla/skins/") + names[i]);
}

TEST(SkinFolder, MissingImageTexts) {
    struct Case {
        const char* factory;
        const char* text;
    } cases[] = {
        {"NewSmallPngButton", "NewSmallPngButton. file radio_ov.png not exist"},
        {"NewSmallPngButton3", "NewSmallPngButton3. file radio_ov.png not exist"},
        {"NewSmallPngSliderBar", "NewSmallPngSliderBar Error. file radio_ov.png not exist"},
        {"NewSmallPngHSliderBarEx", "NewSmallPngHSliderBarEx Error. file radio_ov.png not exist"},
    };
    // BareFileName drops the folder, so each text names only radio_ov.png. The two slider-bar
    // factories put " Error" before the period; the button factories do not.
    for (const Case& c : cases) EXPECT_EQ(MissingImageText(c.factory, BareFileName("/x/skins/radio_ov.png")), c.text);
    EXPECT_EQ(BareFileName("plain.png"), "plain.png");
}
