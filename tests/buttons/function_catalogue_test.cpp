/*
 * Exercises the button function catalogue on a fixture that makes each text its own key, fills
 * per-mode defaults (button 0 left, button 1 right, the rest middle) and copies them into a
 * profile. The tests cover how a stored assignment reads as text, the extended-key check, the
 * function menu built for a profile, and storing a menu selection. Scripted answers the parameter
 * questions, and RecordingDialogs collects the message boxes. SetUp rewrites the globals the
 * catalogue reads (text table, Catalogue(), MacroList(), dialog sink), so every case starts from
 * the same state.
 */
#include "app/TextTable.h"
#include "buttons/FunctionCatalogue.h"
#include "keys/KeyNames.h"
#include "macro/MacroCodec.h"
#include "macro/MacroList.h"
#include "platform/RecordingDialogs.h"

#include <gtest/gtest.h>

#include <array>

using namespace vorla;

namespace {

// Every text is its own key, so expectations read like the catalogue.
const char* const kKeys[] = {"tc_click", "tc_menu", "tc_middle", "tc_forward", "tc_back", "tc_fire", "tc_combokey",
                             "tc_three", "tc_rgb", "tc_rgbsw", "tc_reportsw", "tc_chiji1", "tc_chiji3", "tc_dbclick",
                             "tc_rdbclick", "tc_ex1", "tc_ex2", "tc_ex3", "tc_ex4", "tc_customkey", "tc_msg31",
                             "tc_key_off", "tc_mac_def", "tc_dpi", "tc_media", "tc_snipe", "tc_msg25", "tc_msg26",
                             "tc_chiji14", "tc_chiji15", "tc_chiji6", "tc_dpiadd", "tc_dpisub", "tc_dpiloop",
                             "tc_kbmedia_msel", "tc_msg1", "tc_msg9", "tc_chiji20", "tc_macro_msg17", "tc_PL",
                             "tc_combo_tips", "tc_kbmedia_search"};

// Answers each parameter question from its public fields and records the kinds asked. A test sets
// the answer before calling SelectionToAssignment and can inspect the questions afterwards. The
// return value confirm decides whether the dialog counts as accepted, so false acts as a cancel.
class Scripted : public AssignmentDialogs {
public:
    bool confirm = true;
    uint32_t macroId = 0, combo = 0, gunParameter = 0;
    bool threeClick = false;
    int macroPageOpened = 0;
    std::string lastPrompt;
    std::vector<ParameterKind> asked;
    bool Ask(HWND, const ParameterQuestion& q, ParameterAnswer& a) override {
        asked.push_back(q.kind);
        switch (q.kind) {
        case ParameterKind::Macro: a.macroId = macroId; break;
        case ParameterKind::Keys:
            lastPrompt = q.prompt;
            a.combo = combo;
            break;
        case ParameterKind::Fire: a.fire = FireKeyValues{0xF0, 3, 5}; break; // speed 3: below the minimum
        case ParameterKind::Gun:
            a.gunParameter = gunParameter;
            // The three-click answer is what SixthGunIsRefused reads back as bit 1 of
            // profile.dwGunOptions.
            a.gunTrigger = threeClick;
            break;
        default: break;
        }
        return confirm;
    }
    // Counts openings, so SelectionRefusals can check that an empty macro list sends the user to
    // the macro page exactly once.
    void OpenMacroPage() override { ++macroPageOpened; }
};

class CatalogueTest : public ::testing::Test {
protected:
    // Texts are cleared first and each key is then set to itself, so an expected string like
    // "tc_snipe - 800" names the text key directly.
    void SetUp() override {
        ClearTexts();
        for (const char* k : kKeys) SetText(k, k);
        Catalogue() = CatalogueConfig{};
        for (int m = 0; m < kModeCount; ++m)
            for (int k = 0; k < kKeyCount; ++k) {
                KeyAssign& d = Catalogue().defaults[m][k];
                // LeftButtonGuard relies on button 0 being the only left button. ModeSwitch relies
                // on the other buttons falling back to middle.
                d.dwFunID = k == 0 ? kFunLeft : k == 1 ? kFunRight : kFunMiddle;
                // LeftButtonGuard checks that storing a Key() with matrix index 0 still leaves
                // index 1 on button 0, so a store keeps the slot's matrix index.
                d.nMatrixIndex = k + 1;
                d.rcLabel[0] = 100 + k;
            }
        // Sniper parameters are 1-based into this list: parameter 2 reads "800", and 9 is out of
        // range and reads "0".
        Catalogue().dpiList = {400, 800, 1600};
        // A nonzero dwID is needed: SelectionRefusals shows that a profile with dwID 0 stores
        // nothing.
        profile.dwMagic = ProfileMagic;
        profile.dwID = 1;
        for (int m = 0; m < kModeCount; ++m)
            for (int k = 0; k < kKeyCount; ++k) profile.Keys[m][k] = Catalogue().defaults[m][k];
        MacroList().Clear();
        // Message boxes go to boxes; TearDown sets the sink back to null so no later code writes
        // into a destroyed recorder.
        SetDialogs(&boxes);
    }
    void TearDown() override {
        SetDialogs(nullptr);
        MacroList().Clear();
        Catalogue() = CatalogueConfig{};
    }
    // Only the texts are kept, so expectations compare text keys and ignore captions.
    std::vector<std::string> Messages() {
        std::vector<std::string> out;
        for (const auto& b : boxes.Boxes()) out.push_back(b.text);
        return out;
    }
    ProfileFile profile{};
    RecordingDialogs boxes;
    Scripted dialogs;
};

// Every other field is zero-initialised, including nMatrixIndex, which the store is expected not
// to copy.
KeyAssign Key(uint32_t fun, uint32_t param = 0, uint32_t combo = 0, uint32_t macro = 0) {
    KeyAssign k{};
    k.dwFunID = fun;
    k.dwParameter = param;
    k.stCombo = combo;
    k.dwMacroID = macro;
    return k;
}

} // namespace

// A fire parameter carries its key in bits 16-23, so 0xF3 << 16 is key 0xF3, which reads as
// tc_msg26 rather than a key name. Gun 0x11 is gun 1, option 1 (AKM + 4X), and 0x20 is gun 0,
// option 2. Modifiers without a key read without the tc_combokey prefix.
TEST_F(CatalogueTest, AssignmentTexts) {
    MacroRecord r = NewMacroRecord("Burst");
    // The list assigns the id, so the case is built from the returned record rather than a fixed
    // number.
    const uint32_t id = MacroList().Add(r)->dwID;
    struct Case {
        KeyAssign key;
        std::string text;
    } cases[] = {
        {Key(kFunLeft), "tc_click"},
        {Key(0x04000011), "tc_click"}, // only the code counts here
        {Key(kFunMacro, 0, 0, id), "tc_msg25 - Burst"},
        {Key(kFunMacro, 0, 0, 0x999), ""},
        {Key(kFunCombo, 0, MakeCombo(0x05, 0, 0)), "Ctrl + Alt"},
        {Key(kFunSingleKey, 0, MakeCombo(0, 0x41, 0)), "A"},
        {Key(kFunCombo, 0, MakeCombo(0x01, 0x41, 0)), "tc_combokey - Ctrl + A"},
        {Key(kFunCombo, 0, MakeCombo(0, 0x41, 0x42)), "tc_combokey - A + B"},
        {Key(kFunCombo, 0, 0), "tc_combokey - "},
        {Key(kFunFire, 0xF3 << 16), "tc_fire - tc_msg26"},
        {Key(kFunFire, 0x41 << 16), "tc_fire - A"},
        {Key(kFunExtended + 1), "tc_ex2"},
        {Key(kFunExtended + 5), ""},
        {Key(kFunSniper, 2), "tc_snipe - 800"},
        {Key(kFunSniper, 9), "tc_snipe - 0"},
        {Key(kFunGun, 0x11), "tc_chiji14 AKM + 4X"},
        {Key(kFunGun, 0x20), "tc_chiji14 M4 + tc_chiji6"},
        {Key(0), ""},
        {Key(0x080000FF), ""},
    };
    for (auto& c : cases) EXPECT_EQ(AssignmentText(c.key), c.text) << std::hex << c.key.dwFunID;
}

// An extended key the menu offers needs a value: the check names each one
// that would only answer "Wrong Ex Key Index".
TEST_F(CatalogueTest, ExtendedKeysOfferedWithoutValue) {
    // showEx holds one byte per mode: with mode 1 the menu test uses 0x000100, and 0x010000 alone
    // is enough for the check to apply. exKey holds each extended key's value, where 0 means no
    // value.
    struct Case {
        const char* name;
        uint32_t showEx;
        std::array<uint32_t, 4> exKey;
        const char* emptyText; // a text left empty, or null
        std::vector<std::string> named;
    } cases[] = {
        {"all valued", 0x10101, {0x10, 0x20, 0x30, 0x40}, nullptr, {}},
        {"two without value", 0x10101, {0x10, 0, 0x30, 0}, nullptr, {"ExKey2=0", "ExKey4=0"}},
        {"never offered (ShowEx 0)", 0, {0, 0, 0, 0}, nullptr, {}},
        {"one mode is enough", 0x010000, {0x10, 0, 0, 0}, nullptr, {"ExKey2=0", "ExKey3=0", "ExKey4=0"}},
        {"the list ends at an empty text", 0x10101, {0x10, 0x20, 0, 0}, "tc_ex3", {}},
        {"keys after the gap are not offered", 0x10101, {0, 0x20, 0, 0}, "tc_ex2", {"ExKey1=0"}},
    };
    for (const Case& c : cases) {
        // Every text is restored before each case, because the previous case may have blanked one.
        // A blank text ends the offered list, so in the last case only ExKey1 is offered and
        // named.
        for (const char* k : {"tc_ex1", "tc_ex2", "tc_ex3", "tc_ex4"}) SetText(k, k);
        if (c.emptyText) SetText(c.emptyText, "");
        Catalogue().showEx = c.showEx;
        Catalogue().exKey = c.exKey;
        const std::vector<std::string> lines = CheckExtendedKeys();
        ASSERT_EQ(lines.size(), c.named.size()) << c.name;
        for (size_t i = 0; i < lines.size(); ++i)
            EXPECT_EQ(lines[i].rfind(c.named[i] + ", but the menu offers", 0), 0u) << c.name << ": " << lines[i];
    }
}

TEST_F(CatalogueTest, MenuConditions) {
    auto top = [&](const ProfileFile* p) {
        std::vector<uint32_t> ids;
        for (const auto& i : BuildFunctionMenu(p))
            if (i.parent == 0xFF) ids.push_back(i.id);
        return ids;
    };
    const std::vector<uint32_t> base = {kFunLeft, kFunRight, kFunMiddle, kFunForward, kFunBack, kFunFire, kFunCombo,
                                        kFunThreeClick, kFunOff, kFunMacro, kFunDpiParent, kFunMediaParent};
    Catalogue().showEx = 0;
    EXPECT_EQ(top(&profile), base);

    // Gun items only in mode 1 with FW 15; extended keys by ShowEx byte of the mode.
    Catalogue().fw15 = true;
    // With the mode 1 byte set and tc_ex2 blanked, only the first extended key can be offered. Gun
    // items need mode 1 too, so mode 0 keeps the base size.
    Catalogue().showEx = 0x000100;
    SetText("tc_ex2", "");
    EXPECT_EQ(top(&profile).size(), base.size());
    profile.nMode = 1;
    auto ids = top(&profile);
    EXPECT_EQ(ids.size(), base.size() + 3); // two gun items and tc_ex1 only
    EXPECT_NE(std::find(ids.begin(), ids.end(), kFunGun), ids.end());
    EXPECT_NE(std::find(ids.begin(), ids.end(), kFunExtended), ids.end());
    EXPECT_EQ(std::find(ids.begin(), ids.end(), kFunExtended + 1), ids.end());

    // The sniper parent adds one top-level item, whatever the steps.
    profile.nMode = 0;
    // CountFunctionMenu counts only top-level items: the total size is this count plus 12 media, 3
    // DPI and 2 sniper children.
    const int without = CountFunctionMenu(&profile);
    Catalogue().snipMenu[0] = 1;
    Catalogue().snipMenu[1] = 2;
    Catalogue().snipMenu[2] = 0;
    Catalogue().snipMenu[3] = 2;
    EXPECT_EQ(CountFunctionMenu(&profile), without + 1);
    const auto items = BuildFunctionMenu(&profile);
    const MenuExItem& lastStep = items.back();
    // The last sniper step has index 2 in its id, so it shows dpiList[2], which is 1600.
    EXPECT_EQ(lastStep.text, "1600");
    EXPECT_EQ(lastStep.id, kFunSniper | (2u << 8));
    EXPECT_EQ(items[lastStep.parent].id, kFunSniper);
    // Children follow the top level: media (12), DPI (3), sniper (2).
    EXPECT_EQ(items.size(), size_t(CountFunctionMenu(&profile)) + 12 + 3 + 2);
}

// A right click is refused on button 0 while no other left button exists. After button 3 takes the
// left click, the same store succeeds.
TEST_F(CatalogueTest, LeftButtonGuard) {
    // Button 0 is the only left button of mode 0.
    EXPECT_EQ(StoreAssignment(nullptr, profile, 0, Key(kFunRight)), StoreResult::Refused);
    EXPECT_EQ(Messages(), std::vector<std::string>{"tc_msg1"});
    EXPECT_EQ(profile.Keys[0][0].dwFunID, kFunLeft);
    EXPECT_EQ(StoreAssignment(nullptr, profile, 0, Key(kFunLeft)), StoreResult::Stored);
    EXPECT_EQ(StoreAssignment(nullptr, profile, 3, Key(kFunLeft)), StoreResult::Stored);
    EXPECT_EQ(StoreAssignment(nullptr, profile, 0, Key(kFunRight)), StoreResult::Stored);
    EXPECT_EQ(profile.Keys[0][0].nMatrixIndex, 1);
}

// Replacing a mode switch puts defaults back in the other modes, not their earlier values:
// Keys[1][4] was DpiUp before and ends as middle.
TEST_F(CatalogueTest, ModeSwitchGoesToAllModesAndIsUndoneEverywhere) {
    profile.Keys[1][4].dwFunID = kFunDpiUp;
    ASSERT_EQ(StoreAssignment(nullptr, profile, 4, Key(kFunModeSwitch)), StoreResult::Stored);
    for (int m = 0; m < kModeCount; ++m) EXPECT_EQ(profile.Keys[m][4].dwFunID, kFunModeSwitch);
    ASSERT_EQ(StoreAssignment(nullptr, profile, 4, Key(kFunDpiDown)), StoreResult::Stored);
    EXPECT_EQ(profile.Keys[0][4].dwFunID, kFunDpiDown);
    EXPECT_EQ(profile.Keys[1][4].dwFunID, kFunMiddle); // restored from the defaults
    EXPECT_EQ(profile.Keys[2][4].dwFunID, kFunMiddle);
}

// Every row stores on button 2 of mode 0. A cancelled or empty combo stores Nothing and leaves the
// default middle in place. A combo without a modifier is stored as a single key. Sniper step 2
// stores parameter 3.
TEST_F(CatalogueTest, Selections) {
    struct Case {
        const char* name;
        uint32_t id;
        bool confirm;
        uint32_t combo;
        StoreResult result;
        uint32_t fun;
        uint32_t param;
    } cases[] = {
        {"plain", kFunDpiCycle, true, 0, StoreResult::Stored, kFunDpiCycle, 0},
        {"combo with modifier", kFunCombo, true, MakeCombo(1, 0x41, 0), StoreResult::Stored, kFunCombo, 0},
        {"single key", kFunCombo, true, MakeCombo(0, 0x41, 0), StoreResult::Stored, kFunSingleKey, 0},
        {"combo cancelled", kFunCombo, false, 0, StoreResult::Nothing, kFunMiddle, 0},
        {"combo empty", kFunCombo, true, 0, StoreResult::Nothing, kFunMiddle, 0},
        {"fire, speed 3 raised to the minimum 5", kFunFire, true, 0, StoreResult::Stored, kFunFire, 0xF00505},
        {"sniper step 2", kFunSniper | (2u << 8), true, 0, StoreResult::Stored, kFunSniper, 3},
    };
    for (auto& c : cases) {
        // SetUp runs again per row because each row writes into the profile. The dialog answers
        // are set per row just below.
        SetUp();
        dialogs.confirm = c.confirm;
        dialogs.combo = c.combo;
        EXPECT_EQ(SelectionToAssignment(nullptr, &profile, c.id, 2, dialogs), c.result) << c.name;
        EXPECT_EQ(profile.Keys[0][2].dwFunID, c.fun) << c.name;
        // A zero param in a row means the parameter is not checked.
        if (c.param) {
            EXPECT_EQ(profile.Keys[0][2].dwParameter, c.param) << c.name;
        }
    }
    // The keys question carries the tc_combo_tips prompt.
    EXPECT_EQ(dialogs.lastPrompt, "tc_combo_tips");
}

TEST_F(CatalogueTest, SelectionRefusals) {
    // Button index 10 is refused with tc_macro_msg17 before anything is asked.
    EXPECT_EQ(SelectionToAssignment(nullptr, &profile, kFunLeft, 10, dialogs), StoreResult::Nothing);
    EXPECT_EQ(Messages(), std::vector<std::string>{"tc_macro_msg17"});

    boxes.Clear();
    EXPECT_EQ(SelectionToAssignment(nullptr, &profile, kFunMacro, 2, dialogs), StoreResult::Nothing);
    EXPECT_EQ(Messages(), std::vector<std::string>{"tc_msg9"});
    EXPECT_EQ(dialogs.macroPageOpened, 1);

    boxes.Clear();
    // The catalogue was reset to its defaults, so no extended key has a value and the selection
    // answers "Wrong Ex Key Index".
    EXPECT_EQ(SelectionToAssignment(nullptr, &profile, kFunExtended + 1, 2, dialogs), StoreResult::Nothing);
    EXPECT_EQ(Messages(), std::vector<std::string>{"Wrong Ex Key Index"});

    ProfileFile noId = profile;
    noId.dwID = 0;
    EXPECT_EQ(SelectionToAssignment(nullptr, &noId, kFunDpiUp, 2, dialogs), StoreResult::Nothing);
    // A profile without an id and a null profile are both refused. No box is checked for them.
    EXPECT_EQ(SelectionToAssignment(nullptr, nullptr, kFunDpiUp, 2, dialogs), StoreResult::Nothing);
}

// Buttons 3-7 of mode 1 already hold five guns, so a sixth on button 2 is refused with tc_chiji20.
// Re-choosing a gun on button 3, already one of the five, is stored. 0x2D0013 is value 45, speed
// 0, option 1, gun 3.
TEST_F(CatalogueTest, SixthGunIsRefusedButOneOfTheFiveReopens) {
    profile.nMode = 1;
    for (int k = 3; k < 8; ++k) profile.Keys[1][k].dwFunID = kFunGun;
    dialogs.gunParameter = 0x2D0013;
    dialogs.threeClick = true;
    EXPECT_EQ(SelectionToAssignment(nullptr, &profile, kFunGun, 2, dialogs), StoreResult::Nothing);
    EXPECT_EQ(Messages(), std::vector<std::string>{"tc_chiji20"});
    EXPECT_EQ(SelectionToAssignment(nullptr, &profile, kFunGun, 3, dialogs), StoreResult::Stored);
    EXPECT_EQ(profile.Keys[1][3].dwParameter, 0x2D0013u);
    EXPECT_EQ(profile.dwGunOptions & 2u, 2u);
}

TEST_F(CatalogueTest, RepairAndDeletedMacros) {
    MacroRecord r = NewMacroRecord("Keep");
    const uint32_t kept = MacroList().Add(r)->dwID;
    profile.Keys[0][5] = Key(kFunMacro, 0, 0, kept);
    profile.Keys[1][5] = Key(kFunMacro, 0, 0, 0xABCDEF);
    profile.Keys[2][6] = Key(0);
    profile.Keys[2][7] = Key(0x080000FE);
    // The macro with an unknown id falls back to its default (middle) and the call reports a
    // change. The second call finds nothing left and returns false.
    EXPECT_TRUE(ResetDeletedMacroKeys(profile));
    EXPECT_EQ(profile.Keys[0][5].dwMacroID, kept);
    EXPECT_EQ(profile.Keys[1][5].dwFunID, kFunMiddle);
    EXPECT_FALSE(ResetDeletedMacroKeys(profile));
    // RepairAssignments puts the defaults back in mode 2 for both id 0 and the unknown id
    // 0x080000FE.
    RepairAssignments(profile, 2);
    EXPECT_EQ(profile.Keys[2][6].dwFunID, kFunMiddle);
    EXPECT_EQ(profile.Keys[2][7].dwFunID, kFunMiddle);
}
