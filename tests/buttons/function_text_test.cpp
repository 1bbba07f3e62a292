/*
 * Tests the text form of button assignments: the label AssignmentText gives, ParseFunctionText
 * reading a label or another spelling back into a FunctionChoice, and the listing from
 * FunctionForms. The fixture offers extended items only in mode 1, three DPI steps, a macro named
 * Burst and the gun options from AppConfig. A parsed choice is stored through GivenAnswers and
 * SelectionToAssignment, the same path as a menu selection, so one round trip covers both reading
 * and storing.
 */
#include "app/TextTable.h"
#include "buttons/ButtonSetting.h"
#include "buttons/FunctionCatalogue.h"
#include "buttons/FunctionText.h"
#include "buttons/GunPresets.h"
#include "config/AppConfig.h"
#include "keys/KeyNames.h"
#include "macro/MacroCodec.h"
#include "macro/MacroList.h"
#include "platform/RecordingDialogs.h"

#include <gtest/gtest.h>

using namespace vorla;

namespace {

// Every text is its own key, so the expectations read like the labels.
const char* const kKeys[] = {"tc_click", "tc_menu", "tc_middle", "tc_forward", "tc_back", "tc_fire", "tc_combokey",
                             "tc_three", "tc_chiji1", "tc_chiji3", "tc_ex1", "tc_ex2", "tc_msg31", "tc_key_off",
                             "tc_mac_def", "tc_dpi", "tc_media", "tc_snipe", "tc_msg25", "tc_msg26", "tc_chiji14",
                             "tc_chiji15", "tc_chiji6", "tc_dpiadd", "tc_dpisub", "tc_dpiloop", "tc_PL", "tc_msg1"};

class FunctionTextTest : public ::testing::Test {
protected:
    void SetUp() override {
        ClearTexts();
        for (const char* k : kKeys) SetText(k, k);
        Catalogue() = CatalogueConfig{};
        Catalogue().fw15 = true;
        Catalogue().modeSwitch = true;
        Catalogue().showEx = 0x000100; // extended items in the second mode only
        // The second extended key's value 0x22 is what Key(kFunExtended + 1, 0x22) must round-trip
        // with.
        Catalogue().exKey = {0x11, 0x22, 0, 0};
        Catalogue().dpiList = {400, 800, 1600};
        Catalogue().snipMenu[0] = 1;
        Catalogue().snipMenu[1] = 2;
        Catalogue().snipMenu[2] = 0;
        Catalogue().snipMenu[3] = 2;
        for (int m = 0; m < kModeCount; ++m)
            for (int k = 0; k < kKeyCount; ++k) {
                KeyAssign& d = Catalogue().defaults[m][k];
                d.dwFunID = k == 0 ? kFunLeft : kFunRight;
                d.nMatrixIndex = k + 1;
            }
        profile.dwID = 1;
        for (int m = 0; m < kModeCount; ++m)
            for (int k = 0; k < kKeyCount; ++k) profile.Keys[m][k] = Catalogue().defaults[m][k];
        MacroList().Clear();
        // The macro id comes from the list, and the macro round-trip case fills it in below.
        macroId = MacroList().Add(NewMacroRecord("Burst"))->dwID;
        SetDialogs(&boxes);
        Config().GunOption4X = 0x17; // the bundled product's guns with 4X, and the three-click option
        Config().ThreeClickGun = 1;
    }
    void TearDown() override {
        Config() = AppConfig{};
        SetDialogs(nullptr);
        MacroList().Clear();
        Catalogue() = CatalogueConfig{};
    }
    ProfileFile profile{};
    RecordingDialogs boxes;
    uint32_t macroId = 0;
};

KeyAssign Key(uint32_t fun, uint32_t param = 0, uint32_t combo = 0, uint32_t macro = 0) {
    KeyAssign k{};
    k.dwFunID = fun, k.dwParameter = param, k.stCombo = combo, k.dwMacroID = macro;
    return k;
}

} // namespace

// Whatever the button page labels, read back and stored through the page's
// own path, gives the same assignment again (button 2 of the given mode).
TEST_F(FunctionTextTest, LabelsReadBackToTheSameAssignment) {
    GunRecord gun;
    // Gun 1, option 1 with the configured default value reads as AKM + 4X, which GunOption4X makes
    // available in mode 1.
    gun.gun = 1, gun.option = 1, gun.value = GunDefaultValue(1, 1);
    const struct {
        int mode;
        KeyAssign key;
    } cases[] = {
        {0, Key(kFunMiddle)},
        {0, Key(kFunDpiUp)},
        {0, Key(kFunPlayPause)},
        {0, Key(kFunOff)},
        {0, Key(kFunSniper, 3)}, // sniper at the third DPI: "tc_snipe - 1600"
        {0, Key(kFunMacro, 0, 0, 0)}, // macro id filled below
        {0, Key(kFunSingleKey, 0, MakeCombo(0, 0x41, 0))},
        {0, Key(kFunCombo, 0, MakeCombo(kModLCtrl, 'C', 0))},
        {0, Key(kFunCombo, 0, MakeCombo(kModLCtrl | kModLShift, 0x70, 0))},
        {0, Key(kFunSingleKey, 0, MakeCombo(0, 'A', 'B'))}, // two keys without a modifier: the page's rule
        {0, Key(kFunCombo, 0, MakeCombo(kModLAlt, 0, 0))},
        {0, Key(kFunFire, PackFireParameter({0x41, 5, 1}))},
        {0, Key(kFunFire, PackFireParameter({0xF3, 5, 1}))},
        {1, Key(kFunExtended + 1, 0x22)},
        {1, Key(kFunGun, PackGunParameter(gun))},
        {1, Key(kFunGun2)},
    };
    for (auto c : cases) {
        if (c.key.dwFunID == kFunMacro) c.key.dwMacroID = macroId;
        ProfileFile p = profile;
        p.nMode = c.mode;
        const std::string text = AssignmentText(c.key);
        SCOPED_TRACE(text);
        ASSERT_FALSE(text.empty());
        FunctionChoice choice;
        // An empty reason means the text was understood.
        ASSERT_EQ(ParseFunctionText(text, &p, choice), "");
        GivenAnswers answers(choice);
        // The store targets button 1, so the left-button guard that protects button 0 cannot
        // refuse it.
        ASSERT_EQ(SelectionToAssignment(nullptr, &p, choice.menuId, 1, answers), StoreResult::Stored);
        const KeyAssign& got = p.Keys[c.mode][1];
        EXPECT_EQ(got.dwFunID, c.key.dwFunID);
        EXPECT_EQ(got.dwParameter, c.key.dwParameter);
        EXPECT_EQ(got.stCombo, c.key.stCombo);
        EXPECT_EQ(got.dwMacroID, c.key.dwMacroID);
        // The stored assignment must also read back as the very same text.
        EXPECT_EQ(AssignmentText(got), text);
    }
}

// All spellings, including a modifier alone and a plain "Num 1", give the combo menu id. Storing
// later turns a combination without a modifier into a single key.
TEST_F(FunctionTextTest, OtherSpellingsOfKeys) {
    const struct {
        const char* text;
        uint32_t combo;
    } cases[] = {
        {"Ctrl+C", MakeCombo(kModLCtrl, 'C', 0)},
        {"ctrl + c", MakeCombo(kModLCtrl, 'C', 0)},
        {"R-Ctrl + R-Alt + Delete", MakeCombo(kModRCtrl | kModRAlt, 0x2E, 0)},
        {"L-Win + L-Shift", MakeCombo(kModLWin | kModLShift, 0, 0)},
        {"Num 1", MakeCombo(0, 0x61, 0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        FunctionChoice choice;
        ASSERT_EQ(ParseFunctionText(c.text, &profile, choice), "");
        EXPECT_EQ(choice.menuId, kFunCombo);
        EXPECT_EQ(choice.combo, c.combo);
    }
}

// Texts that name nothing the menu offers in that mode are refused with a reason.
TEST_F(FunctionTextTest, RefusesWhatTheMenuDoesNotOffer) {
    const struct {
        int mode;
        const char* text;
        const char* why; // part of the reason
    } cases[] = {
        {0, "", "no function"},
        {0, "Left clicks", "not a function"},
        {0, "tc_msg25 - Nope", "no macro named \"Nope\""},
        {0, "tc_fire - NoSuchKey", "not a key name"},
        {0, "tc_chiji14 M4 + 4X", "not offered in this mode"},
        {1, "tc_chiji14 M5 + 4X", "not a gun preset"},
        {0, "tc_ex2", "not a function"},     // extended items only in the second mode
        {1, "tc_snipe - 900", "not a function"}, // not a sniper step
        {0, "A + B + C", "not a function"},  // at most two keys
        {0, "Ctrl + ", "not a function"},
        {0, "tc_dpi", "not a function"},     // a sub-list, not a function
    };
    // Each case works on a copy, so a mode set for one case never leaks into the next.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        ProfileFile p = profile;
        p.nMode = c.mode;
        FunctionChoice choice;
        // Only a part of the reason is compared, so the rest of the message can change freely.
        EXPECT_NE(ParseFunctionText(c.text, &p, choice).find(c.why), std::string::npos)
            << ParseFunctionText(c.text, &p, choice);
    }
}

// Every form the listing gives is read back (the fill-in ones once filled).
TEST_F(FunctionTextTest, EveryListedFormParses) {
    // Both modes are listed because extended and gun forms exist only in mode 1.
    for (int mode = 0; mode < 2; ++mode) {
        ProfileFile p = profile;
        p.nMode = mode;
        for (FunctionForm f : FunctionForms(&p)) {
            std::string text = f.text;
            if (std::string(f.kind) == "keys" || std::string(f.kind) == "fire")
                text.replace(text.rfind(std::string(f.kind) == "keys" ? "KEYS" : "KEY"), std::string::npos, "F5");
            SCOPED_TRACE(text);
            FunctionChoice choice;
            EXPECT_EQ(ParseFunctionText(text, &p, choice), "");
            EXPECT_EQ(choice.menuId, f.menuId);
        }
    }
}
