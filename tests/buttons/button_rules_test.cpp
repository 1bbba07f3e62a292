// The button page's rules, each run through both faces on the same rows:
// the core call the window's dialog makes, and SetButtonByText, which is
// all `vorlactl profile set N button` does beyond reading numbers.
#include "app/TextTable.h"
#include "buttons/ButtonSetting.h"
#include "buttons/FunctionCatalogue.h"
#include "buttons/GunPresets.h"
#include "config/AppConfig.h"
#include "macro/MacroLimits.h"
#include "macro/MacroList.h"
#include "platform/RecordingDialogs.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using namespace vorla;

namespace {

const char* const kKeys[] = {"tc_click", "tc_menu", "tc_middle", "tc_fire", "tc_combokey", "tc_chiji1", "tc_chiji3",
                             "tc_chiji14", "tc_chiji15", "tc_chiji6", "tc_key_off", "tc_msg25", "tc_mac_def",
                             "tc_dpi", "tc_media", "tc_chiji20", "tc_msg1"};

// The window's dialog answers: what the user entered, after the dialog's
// own OK (which applies the same core rules).
class WindowAnswers : public AssignmentDialogs {
public:
    ParameterAnswer given;
    bool Ask(HWND, const ParameterQuestion&, ParameterAnswer& a) override {
        a = given;
        return true;
    }
    void OpenMacroPage() override {}
};

class ButtonRulesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ClearTexts();
        for (const char* k : kKeys) SetText(k, k);
        Catalogue() = CatalogueConfig{};
        Catalogue().fw15 = true;
        for (int m = 0; m < kModeCount; ++m)
            for (int k = 0; k < kKeyCount; ++k) {
                KeyAssign& d = Catalogue().defaults[m][k];
                d.dwFunID = k == 0 ? kFunLeft : kFunMiddle;
                d.nMatrixIndex = k + 1;
            }
        profile.dwMagic = ProfileMagic;
        profile.dwID = 1;
        for (int m = 0; m < kModeCount; ++m)
            for (int k = 0; k < kKeyCount; ++k) profile.Keys[m][k] = Catalogue().defaults[m][k];
        MacroList().Clear();
        SetDialogs(&boxes);
    }
    void TearDown() override {
        SetDialogs(nullptr);
        Config() = AppConfig{};
        Catalogue() = CatalogueConfig{};
        ClearTexts();
    }
    ProfileFile profile{};
    RecordingDialogs boxes;
};

// A fire key slower than the minimum is raised to it, in the dialog's OK and
// on the command line alike; faster ones stay.
TEST_F(ButtonRulesTest, FireKeySpeedIsRaisedToTheMinimum) {
    const struct {
        unsigned entered, stored;
    } cases[] = {{0, kFireMinSpeed}, {1, kFireMinSpeed}, {kFireMinSpeed - 1u, kFireMinSpeed},
                 {kFireMinSpeed, kFireMinSpeed}, {kFireMinSpeed + 1u, kFireMinSpeed + 1u}, {255, 255}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entered);
        EXPECT_EQ(AcceptedFireSpeed(c.entered), c.stored); // what the dialog's OK keeps

        // The window: the catalogue stores what the dialog answered.
        ProfileFile window = profile;
        WindowAnswers dialog;
        dialog.given.fire = FireKeyValues{0x41, uint8_t(c.entered), 3};
        ASSERT_EQ(SelectionToAssignment(nullptr, &window, kFunFire, 2, dialog), StoreResult::Stored);

        // The command line.
        ProfileFile cli = profile;
        ButtonSetting s;
        s.mode = 0, s.button = 2, s.function = "tc_fire - A", s.speedAndCount = true, s.speed = c.entered, s.count = 3;
        ASSERT_EQ(SetButtonByText(cli, s).status, ButtonSetStatus::Stored);

        EXPECT_EQ(window.Keys[0][2].dwParameter, PackFireParameter({0x41, uint8_t(c.stored), 3}));
        EXPECT_EQ(cli.Keys[0][2].dwParameter, window.Keys[0][2].dwParameter);
    }
}

// The gun options the dialog offers for a gun (its radios) are the ones the
// command line accepts; the others are refused with the same reason,
// nothing stored.
TEST_F(ButtonRulesTest, GunOptionsAsTheDialogOffersThem) {
    const struct {
        int option4x, threeClick, gun, option;
        bool offered;
    } cases[] = {
        {0x17, 1, 0, 0, true},  {0x17, 1, 0, 1, true},  {0x17, 1, 0, 2, true},
        {0x17, 1, 3, 1, false}, // UMP9 has no 4X in the bundled product
        {0x17, 0, 0, 2, false}, // no three-click option
        {0x00, 0, 6, 0, true},  {0x40, 0, 6, 1, true},  {0x17, 1, 7, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.gun) + "/" + std::to_string(c.option));
        Config().GunOption4X = c.option4x;
        Config().ThreeClickGun = c.threeClick;
        EXPECT_EQ(GunOptionOffered(c.gun, c.option), c.offered); // the dialog shows the radio
        if (c.gun >= kGunCount) continue;

        ProfileFile cli = profile;
        ButtonSetting s;
        s.mode = 1, s.button = 2, s.function = GunPresetText(unsigned(c.gun), c.option);
        const ButtonSetResult r = SetButtonByText(cli, s);
        EXPECT_EQ(r.status, c.offered ? ButtonSetStatus::Stored : ButtonSetStatus::BadValue) << r.why;
        if (c.offered) {
            const GunRecord g = UnpackGunParameter(cli.Keys[1][2].dwParameter);
            EXPECT_EQ(g.gun, c.gun);
            EXPECT_EQ(g.option, c.option);
        } else {
            EXPECT_NE(r.why.find("the gun dialog does not offer"), std::string::npos) << r.why;
            EXPECT_EQ(cli.Keys[1][2].dwFunID, profile.Keys[1][2].dwFunID);
        }
        ProfileFile shown = profile;
        shown.nMode = 1; // the listing of the mode with gun presets
        bool listed = false;
        for (const FunctionForm& f : FunctionForms(&shown)) listed |= f.text == s.function;
        EXPECT_EQ(listed, c.offered);
    }
}

// The page's refusals are the same on both faces: the message box text,
// nothing stored.
TEST_F(ButtonRulesTest, RefusalsOnBothFaces) {
    Config().GunOption4X = 0x17;
    const struct {
        const char* what;
        int mode, button;
        uint32_t id;
        const char* text;
        const char* message;
    } cases[] = {
        {"the last left click", 0, 0, kFunOff, "tc_key_off", "tc_msg1"},
        {"a sixth gun preset", 1, 8, kFunGun, "tc_chiji14 M4 + tc_chiji15", "tc_chiji20"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ProfileFile start = profile;
        for (int k = 2; k < 7; ++k) start.Keys[1][k].dwFunID = kFunGun;
        start.nMode = c.mode;

        ProfileFile window = start;
        WindowAnswers dialog;
        boxes.Clear();
        EXPECT_NE(SelectionToAssignment(nullptr, &window, c.id, c.button, dialog), StoreResult::Stored);
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_EQ(boxes.Boxes()[0].text, c.message);

        ProfileFile cli = start;
        ButtonSetting s;
        s.mode = c.mode, s.button = c.button, s.function = c.text;
        boxes.Clear();
        EXPECT_EQ(SetButtonByText(cli, s).status, ButtonSetStatus::Refused);
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_EQ(boxes.Boxes()[0].text, c.message);
        EXPECT_EQ(std::memcmp(&cli, &start, sizeof cli), 0);
    }
}

// The smallest pause `vorlactl config` prints is the one the macro page
// enforces: the configuration's MinDelay, never below 0.
TEST(MacroLimits, PrintedAreEnforced) {
    const struct {
        int minDelay;
        uint32_t smallest;
    } cases[] = {{10, 10}, {0, 0}, {-5, 0}, {300, 300}};
    for (const auto& c : cases) {
        Config().MinDelay = c.minDelay;
        const MacroLimits m = CurrentMacroLimits();
        EXPECT_EQ(m.minDelay, c.smallest);
        EXPECT_EQ(MinMacroPause(), c.smallest);
    }
    Config() = AppConfig{};
}

} // namespace
