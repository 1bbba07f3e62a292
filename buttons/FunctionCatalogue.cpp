#include "buttons/FunctionCatalogue.h"

#include "app/Log.h"
#include "app/TextTable.h"
#include "base/Utf.h"
#include "buttons/FireKey.h"
#include "buttons/GunPresets.h"
#include "buttons/KeyNames.h"
#include "macro/MacroCodec.h"
#include "macro/MacroList.h"
#include "platform/UserDialogs.h"

#include <cstdio>

namespace vorla {

namespace {

std::string Dash(const std::string& a, const std::string& b) { return a + " - " + b; }

const char* CodeTextKey(uint32_t code) {
    switch (code) {
    case 0x11: return "tc_click";
    case 0x12: return "tc_middle";
    case 0x13: return "tc_menu";
    case 0x14: return "tc_forward";
    case 0x15: return "tc_back";
    case 0x16: return "tc_dbclick";
    case 0x17: return "tc_three";
    case 0x18: return "tc_rdbclick";
    case 0x21: return "tc_kbmedia_msel";
    case 0x22: return "tc_PL";
    case 0x23: return "tc_stop";
    case 0x24: return "tc_pre_media";
    case 0x25: return "tc_next_media";
    case 0x26: return "tc_vol_up";
    case 0x27: return "tc_vol_dw";
    case 0x28: return "tc_mute";
    case 0x30: return "tc_kbmedia_mail";
    case 0x31: return "tc_kbmedia_cal";
    case 0x32: return "tc_kbmedia_explore";
    case 0x33: return "tc_kbmedia_search";
    case 0x34: return "tc_kbmedia_main";
    case 0x35: return "tc_back";
    case 0x36: return "tc_forward";
    case 0x37: return "tc_kbmedia_stop";
    case 0x38: return "tc_kbmedia_refresh";
    case 0x39: return "tc_kbmedia_favor";
    case 0xA2: return "tc_key_off";
    case 0xA3: return "tc_shift";
    case 0xA7: return "tc_rgb";
    case 0xA8: return "tc_dpiadd";
    case 0xA9: return "tc_dpisub";
    case 0xAA: return "tc_dpiloop";
    case 0xAB: return "tc_msg31";
    case 0xAC: return "tc_reportsw";
    case 0xAD: return "tc_customkey";
    case 0xAE: return "tc_rgbsw";
    case 0xC2: return "tc_chiji3";
    default: return nullptr;
    }
}

int DpiAtPosition(int position) {
    const auto& list = Catalogue().dpiList;
    return position >= 0 && size_t(position) < list.size() ? list[size_t(position)] : 0;
}

bool DefaultsHold(uint32_t id) {
    for (const auto& mode : Catalogue().defaults)
        for (const KeyAssign& k : mode)
            if (k.dwFunID == id) return true;
    return false;
}

int ModeOf(const ProfileFile* p) { return p && p->nMode >= 0 && p->nMode < kModeCount ? p->nMode : 0; }

bool GunCondition(const ProfileFile* p) { return p && p->dwID != 0 && Catalogue().fw15 && p->nMode == 1; }

bool ExtendedCondition(const ProfileFile* p) {
    return p && ((Catalogue().showEx >> (8 * ModeOf(p))) & 0xFF) != 0;
}

std::string ExText(int n) { return Text("tc_ex" + std::to_string(n)); }

void AddItem(std::vector<MenuExItem>& items, uint32_t parent, uint32_t id, const std::string& text) {
    if (items.size() >= kFunctionMenuMax) return;
    items.push_back(MenuExItem{parent, id, Utf8Left(text, 39)});
}

} // namespace

std::string FireKeyName(uint8_t k) {
    switch (k) {
    case 0xF0: return Text("tc_click");
    case 0xF1: return Text("tc_menu");
    case 0xF2: return Text("tc_middle");
    case 0xF3: return Text("tc_msg26");
    case 0xF4: return Text("tc_msg27");
    case 0xF5: return Text("tc_msg29");
    case 0xF6: return Text("tc_msg30");
    default: return KeyName(k);
    }
}

const char* GunName(unsigned gun) {
    static const char* const kGuns[kGunCount] = {"M4", "AKM", "M16", "UMP9", "SCAR-L", "TOMPSON", "UZI"};
    return gun < unsigned(kGunCount) ? kGuns[gun] : "";
}

CatalogueConfig& Catalogue() {
    static CatalogueConfig config;
    return config;
}

std::string AssignmentText(const KeyAssign& key) {
    const uint32_t cat = FunCategory(key.dwFunID);
    const uint32_t code = FunCode(key.dwFunID);
    if (cat == kCatMacro) {
        const MacroRecord* macro = MacroList().FindById(key.dwMacroID);
        return macro ? Dash(Text("tc_msg25"), MacroName(*macro)) : std::string();
    }
    if (cat == kCatKey) {
        const uint8_t m = ComboModifiers(key.stCombo), k1 = ComboKey1(key.stCombo), k2 = ComboKey2(key.stCombo);
        if (k2 == 0 && ((m != 0) != (k1 != 0))) return ComboText(m, k1, 0);
        return Dash(Text("tc_combokey"), ComboText(m, k1, k2));
    }
    if (code == 0xA4) return Dash(Text("tc_fire"), FireKeyName(UnpackFireParameter(key.dwParameter).key));
    if (cat == kCatExtended) return code <= 4 ? ExText(int(code) + 1) : std::string();
    if (code == 0xA6) {
        char buf[16];
        std::snprintf(buf, sizeof buf, "%d", DpiAtPosition(int(key.dwParameter) - 1));
        return Dash(Text("tc_snipe"), buf);
    }
    if (code == 0xC0) {
        const GunRecord g = UnpackGunParameter(key.dwParameter);
        const int option = g.option;
        const std::string gunName = GunName(unsigned(g.gun));
        const std::string optionText = option == 0 ? Text("tc_chiji15") : option == 1 ? "4X"
                                       : option == 2 ? Text("tc_chiji6") : "";
        return Text("tc_chiji14") + " " + gunName + " + " + optionText;
    }
    const char* textKey = CodeTextKey(code);
    return textKey ? Text(textKey) : std::string();
}

std::vector<MenuExItem> BuildFunctionMenu(const ProfileFile* current) {
    const CatalogueConfig& c = Catalogue();
    std::vector<MenuExItem> items;
    const uint32_t top = 0xFF;
    AddItem(items, top, kFunLeft, Text("tc_click"));
    AddItem(items, top, kFunRight, Text("tc_menu"));
    AddItem(items, top, kFunMiddle, Text("tc_middle"));
    AddItem(items, top, kFunForward, Text("tc_forward"));
    AddItem(items, top, kFunBack, Text("tc_back"));
    AddItem(items, top, kFunFire, Text("tc_fire"));
    AddItem(items, top, kFunCombo, Text("tc_combokey"));
    AddItem(items, top, kFunThreeClick, Text("tc_three"));
    if (DefaultsHold(kFunLighting)) AddItem(items, top, kFunLighting, Text("tc_rgb"));
    if (DefaultsHold(kFunLightingSwitch)) AddItem(items, top, kFunLightingSwitch, Text("tc_rgbsw"));
    if (c.menuRate) AddItem(items, top, kFunRateSwitch, Text("tc_reportsw"));
    if (GunCondition(current)) {
        AddItem(items, top, kFunGun, Text("tc_chiji1"));
        AddItem(items, top, kFunGun2, Text("tc_chiji3"));
    }
    if (c.menuDB) {
        AddItem(items, top, kFunDoubleClick, Text("tc_dbclick"));
        AddItem(items, top, kFunRightDoubleClick, Text("tc_rdbclick"));
    }
    if (ExtendedCondition(current)) {
        for (int n = 1; n <= 4 && !ExText(n).empty(); ++n) AddItem(items, top, kFunExtended + uint32_t(n - 1), ExText(n));
    }
    if (c.customKeyCode) AddItem(items, top, kFunCustom, Text("tc_customkey"));
    if (c.modeSwitch) AddItem(items, top, kFunModeSwitch, Text("tc_msg31"));
    AddItem(items, top, kFunOff, Text("tc_key_off"));
    AddItem(items, top, kFunMacro, Text("tc_mac_def"));
    const uint32_t dpiIndex = uint32_t(items.size());
    AddItem(items, top, kFunDpiParent, Text("tc_dpi"));
    const uint32_t mediaIndex = uint32_t(items.size());
    AddItem(items, top, kFunMediaParent, Text("tc_media"));
    const uint32_t snipeIndex = uint32_t(items.size());
    if (c.snipMenu[0]) AddItem(items, top, kFunSniper, Text("tc_snipe"));

    static const struct {
        uint32_t id;
        const char* text;
    } kMedia[] = {{kFunMediaPlayer, "tc_kbmedia_msel"}, {kFunPlayPause, "tc_PL"},       {kFunNextTrack, "tc_next_media"},
                  {kFunPrevTrack, "tc_pre_media"},      {kFunStop, "tc_stop"},          {kFunMute, "tc_mute"},
                  {kFunVolumeUp, "tc_vol_up"},          {kFunVolumeDown, "tc_vol_dw"},  {kFunMail, "tc_kbmedia_mail"},
                  {kFunCalculator, "tc_kbmedia_cal"},   {kFunMyComputer, "tc_kbmedia_explore"},
                  {kFunWebHome, "tc_kbmedia_main"}};
    for (const auto& m : kMedia) AddItem(items, mediaIndex, m.id, Text(m.text));
    AddItem(items, dpiIndex, kFunDpiUp, Text("tc_dpiadd"));
    AddItem(items, dpiIndex, kFunDpiDown, Text("tc_dpisub"));
    AddItem(items, dpiIndex, kFunDpiCycle, Text("tc_dpiloop"));
    if (c.snipMenu[0] && !c.dpiList.empty() && c.snipMenu[1] > 0) {
        for (int i = 0; i < c.snipMenu[1] && 2 + i < int(c.snipMenu.size()); ++i) {
            const uint8_t step = c.snipMenu[size_t(2 + i)];
            AddItem(items, snipeIndex, kFunSniper | (uint32_t(step) << 8), std::to_string(DpiAtPosition(step)));
        }
    }
    return items;
}

int CountFunctionMenu(const ProfileFile* current) {
    int n = 0;
    for (const MenuExItem& item : BuildFunctionMenu(current))
        if (item.parent == 0xFF) ++n;
    return n;
}

StoreResult SelectionToAssignment(HWND owner, ProfileFile* current, uint32_t id, int button,
                                  AssignmentDialogs& dialogs) {
    if (button < 0 || button >= kKeyCount) {
        Dialogs().Message(owner, Text("tc_macro_msg17"));
        return StoreResult::Nothing;
    }
    if (!current || current->dwID == 0) return StoreResult::Nothing;
    const CatalogueConfig& c = Catalogue();
    const int mode = ModeOf(current);
    const uint32_t cat = FunCategory(id), code = FunCode(id);
    KeyAssign n{};

    if (cat == kCatMacro) {
        if (MacroList().Count() == 0) {
            if (Dialogs().Message(owner, Text("tc_msg9"))) dialogs.OpenMacroPage();
            return StoreResult::Nothing;
        }
        uint32_t macroId = 0;
        if (!dialogs.PickMacro(owner, macroId) || macroId == 0) return StoreResult::Nothing;
        n.dwFunID = kFunMacro;
        n.dwMacroID = macroId;
    } else if (cat == kCatKey) {
        uint32_t result = 0;
        if (!dialogs.CaptureCombo(owner, Text("tc_combo_tips"), c.comboRec != 0, result) || result == 0)
            return StoreResult::Nothing;
        n.stCombo = result & 0xFFFFFF;
        n.dwFunID = ComboModifiers(result) ? kFunCombo : kFunSingleKey;
    } else if (code == 0xA4) {
        FireKeyValues fire;
        if (!dialogs.FireKey(owner, current->Keys[mode][button], fire.key, fire.speed, fire.count))
            return StoreResult::Nothing;
        n.dwFunID = kFunFire;
        n.dwParameter = PackFireParameter(fire);
    } else if (cat == kCatSpecial && (code & 0xFF) == 0xA6) {
        n.dwFunID = kFunSniper;
        n.dwParameter = ((id >> 8) & 0xFF) + 1;
    } else if (cat == kCatSpecial && code == 0xC0) {
        int guns = 0;
        for (const KeyAssign& k : current->Keys[1]) guns += k.dwFunID == kFunGun;
        if (current->Keys[mode][button].dwFunID != kFunGun && guns >= 5) {
            Dialogs().Message(owner, Text("tc_chiji20"));
            return StoreResult::Nothing;
        }
        uint32_t parameter = 0;
        bool threeClick = false;
        if (!dialogs.GunPreset(owner, current->Keys[mode][button], parameter, threeClick)) return StoreResult::Nothing;
        n.dwFunID = kFunGun;
        n.dwParameter = parameter;
        current->dwGunOptions = threeClick ? (current->dwGunOptions | 2u) : (current->dwGunOptions & ~2u);
    } else if (cat == kCatSpecial && code == 0xC2) {
        n.dwFunID = kFunGun2;
    } else if (cat == kCatSpecial && code == 0xAD) {
        n.dwFunID = kFunCustom;
        n.dwParameter = c.customKeyCode;
    } else if (cat == kCatExtended) {
        if (code >= 4 || c.exKey[code] == 0) {
            Dialogs().Message(owner, "Wrong Ex Key Index");
            return StoreResult::Nothing;
        }
        n.dwFunID = kFunExtended | code;
        n.dwParameter = c.exKey[code];
    } else {
        n.dwFunID = id;
    }
    return StoreAssignment(owner, *current, button, n);
}

StoreResult StoreAssignment(HWND owner, ProfileFile& profile, int button, KeyAssign n) {
    if (button < 0 || button >= kKeyCount) return StoreResult::Nothing;
    const CatalogueConfig& c = Catalogue();
    const int m = ModeOf(&profile);
    if (n.dwFunID != kFunLeft) {
        bool otherLeft = false;
        for (int k = 0; k < kKeyCount; ++k)
            if (k != button && profile.Keys[m][k].dwFunID == kFunLeft) otherLeft = true;
        if (!otherLeft) {
            Dialogs().Message(owner, Text("tc_msg1"));
            return StoreResult::Refused;
        }
    }
    n.nMatrixIndex = c.defaults[0][button].nMatrixIndex;
    if (n.dwFunID == kFunModeSwitch) {
        for (int mode = 0; mode < kModeCount; ++mode) {
            KeyAssign copy = n;
            for (int i = 0; i < 4; ++i) copy.rcLabel[i] = c.defaults[mode][button].rcLabel[i];
            profile.Keys[mode][button] = copy;
        }
        return StoreResult::Stored;
    }
    bool modeSwitchHere = false;
    for (int mode = 0; mode < kModeCount; ++mode) modeSwitchHere |= profile.Keys[mode][button].dwFunID == kFunModeSwitch;
    if (modeSwitchHere)
        for (int mode = 0; mode < kModeCount; ++mode) profile.Keys[mode][button] = c.defaults[mode][button];
    // The label rectangle belongs to the button, like the matrix index.
    for (int i = 0; i < 4; ++i) n.rcLabel[i] = c.defaults[m][button].rcLabel[i];
    profile.Keys[m][button] = n;
    LogPrint("pFile->Key[%d][%d]: dwFunID=0x%x, dwMacroID=0x%08x, dwParameter=0x%08x, stCombo=0x%08x", m, button,
             n.dwFunID, n.dwMacroID, n.dwParameter, n.stCombo);
    return StoreResult::Stored;
}

void RepairAssignments(ProfileFile& profile, int mode) {
    if (mode < 0 || mode >= kModeCount) return;
    for (int k = 0; k < kKeyCount; ++k)
        if (AssignmentText(profile.Keys[mode][k]).empty()) profile.Keys[mode][k] = Catalogue().defaults[mode][k];
}

bool ResetDeletedMacroKeys(ProfileFile& profile) {
    bool changed = false;
    for (int m = 0; m < kModeCount; ++m) {
        for (int k = 0; k < kKeyCount; ++k) {
            KeyAssign& key = profile.Keys[m][k];
            if (FunCategory(key.dwFunID) == kCatMacro && !MacroList().FindById(key.dwMacroID)) {
                key = Catalogue().defaults[m][k];
                changed = true;
            }
        }
    }
    return changed;
}

} // namespace vorla
