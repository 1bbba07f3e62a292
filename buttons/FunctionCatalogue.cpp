#include "buttons/FunctionCatalogue.h"

#include "app/Log.h"
#include "app/TextTable.h"
#include "base/Utf.h"
#include "buttons/FireKey.h"
#include "buttons/FunctionTable.h"
#include "buttons/GunPresets.h"
#include "keys/KeyNames.h"
#include "macro/MacroCodec.h"
#include "macro/MacroList.h"
#include "platform/UserDialogs.h"

#include <cstdio>

namespace vorla {

namespace {

std::string Dash(const std::string& a, const std::string& b) { return a + " - " + b; }

// The row whose label names an assignment: macros, keys and fire keys by
// their rule, extended keys by their id, every other function by its code
// alone, whatever its category.
const FunctionRow* LabelRow(uint32_t id) {
    const uint32_t cat = FunCategory(id), code = FunCode(id);
    if (cat == kCatMacro) return FindFunctionRow(kFunMacro);
    if (cat == kCatKey) return FindFunctionRow(kFunCombo);
    if (code == FunCode(kFunFire)) return FindFunctionRow(kFunFire);
    if (cat == kCatExtended) return FindFunctionRow(id);
    for (const FunctionRow& row : FunctionRows()) {
        const uint32_t rowCat = FunCategory(row.id);
        if (rowCat != kCatKey && rowCat != kCatMacro && rowCat != kCatExtended && FunCode(row.id) == code) return &row;
    }
    return nullptr;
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

bool Offered(const FunctionRow& row, const ProfileFile* current) {
    const CatalogueConfig& c = Catalogue();
    switch (row.offer) {
    case Offer::Always: return true;
    case Offer::InDefaults: return DefaultsHold(row.id);
    case Offer::MenuRate: return c.menuRate;
    case Offer::Gun: return GunCondition(current);
    case Offer::MenuDB: return c.menuDB;
    case Offer::Extended: return ExtendedCondition(current);
    case Offer::CustomKey: return c.customKeyCode != 0;
    case Offer::ModeSwitch: return c.modeSwitch;
    case Offer::SnipMenu: return c.snipMenu[0] != 0;
    }
    return false;
}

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

std::string GunPresetText(unsigned gun, int option) {
    const std::string optionText = option == 0 ? Text("tc_chiji15") : option == 1 ? "4X"
                                   : option == 2 ? Text("tc_chiji6") : "";
    return Text(FindFunctionRow(kFunGun)->label) + " " + GunName(gun) + " + " + optionText;
}

CatalogueConfig& Catalogue() {
    static CatalogueConfig config;
    return config;
}

std::string AssignmentText(const KeyAssign& key) {
    const FunctionRow* row = LabelRow(key.dwFunID);
    if (!row) return std::string();
    switch (row->labelKind) {
    case FunctionLabel::None: return std::string();
    case FunctionLabel::Text: return Text(row->label);
    case FunctionLabel::Macro: {
        const MacroRecord* macro = MacroList().FindById(key.dwMacroID);
        return macro ? Dash(Text(row->label), MacroName(*macro)) : std::string();
    }
    case FunctionLabel::Keys: {
        const uint8_t m = ComboModifiers(key.stCombo), k1 = ComboKey1(key.stCombo), k2 = ComboKey2(key.stCombo);
        if (k2 == 0 && ((m != 0) != (k1 != 0))) return ComboText(m, k1, 0);
        return Dash(Text(row->label), ComboText(m, k1, k2));
    }
    case FunctionLabel::Fire: return Dash(Text(row->label), FireKeyName(UnpackFireParameter(key.dwParameter).key));
    case FunctionLabel::Sniper: {
        char buf[16];
        std::snprintf(buf, sizeof buf, "%d", DpiAtPosition(int(key.dwParameter) - 1));
        return Dash(Text(row->label), buf);
    }
    case FunctionLabel::Gun: {
        const GunRecord g = UnpackGunParameter(key.dwParameter);
        return GunPresetText(unsigned(g.gun), g.option);
    }
    }
    return std::string();
}

std::vector<MenuExItem> BuildFunctionMenu(const ProfileFile* current) {
    const CatalogueConfig& c = Catalogue();
    std::vector<MenuExItem> items;
    const uint32_t top = 0xFF;
    // The index each sub-list's parent has (or would have).
    uint32_t mediaIndex = 0, dpiIndex = 0, sniperIndex = 0;
    const int listedExtended = ListedExtendedKeys();
    for (const FunctionRow& row : FunctionRows()) {
        if (row.place != MenuPlace::Top) continue;
        if (row.id == kFunMediaParent) mediaIndex = uint32_t(items.size());
        if (row.id == kFunDpiParent) dpiIndex = uint32_t(items.size());
        if (row.id == kFunSniper) sniperIndex = uint32_t(items.size());
        if (!Offered(row, current)) continue;
        if (row.offer == Offer::Extended && int(FunCode(row.id)) >= listedExtended) continue;
        AddItem(items, top, row.id, Text(MenuTextOf(row)));
    }
    for (const FunctionRow& row : FunctionRows())
        if (row.place == MenuPlace::Media) AddItem(items, mediaIndex, row.id, Text(MenuTextOf(row)));
    for (const FunctionRow& row : FunctionRows())
        if (row.place == MenuPlace::Dpi) AddItem(items, dpiIndex, row.id, Text(MenuTextOf(row)));
    if (c.snipMenu[0] && !c.dpiList.empty() && c.snipMenu[1] > 0) {
        for (int i = 0; i < c.snipMenu[1] && 2 + i < int(c.snipMenu.size()); ++i) {
            const uint8_t step = c.snipMenu[size_t(2 + i)];
            AddItem(items, sniperIndex, kFunSniper | (uint32_t(step) << 8), std::to_string(DpiAtPosition(step)));
        }
    }
    return items;
}

int ListedExtendedKeys() {
    int n = 0;
    for (const FunctionRow& row : FunctionRows()) {
        if (row.offer != Offer::Extended) continue;
        if (Text(MenuTextOf(row)).empty()) break;
        ++n;
    }
    return n;
}

std::vector<std::string> CheckExtendedKeys() {
    std::vector<std::string> warnings;
    const CatalogueConfig& c = Catalogue();
    if ((c.showEx & 0xFFFFFF) == 0) return warnings;
    const int listed = ListedExtendedKeys();
    for (const FunctionRow& row : FunctionRows()) {
        const uint32_t n = FunCode(row.id);
        if (row.offer != Offer::Extended || int(n) >= listed || n >= c.exKey.size() || c.exKey[n] != 0) continue;
        warnings.push_back("ExKey" + std::to_string(n + 1) + "=0, but the menu offers " + MenuTextOf(row) + " (\"" +
                           Text(MenuTextOf(row)) + "\"); choosing it only answers \"Wrong Ex Key Index\"");
    }
    return warnings;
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
