/*
 * Builds the button page's function menu from the function table and the catalogue settings, turns
 * a stored assignment back into display text, and stores a menu choice into a profile.
 * SelectionToAssignment refuses impossible choices, asks the dialogs for a parameter when the
 * function's kind needs one, packs the answer into a KeyAssign and hands it to StoreAssignment.
 * StoreAssignment keeps at least one left button per mode, takes the button's matrix index and
 * label rectangle from the defaults, and spreads a mode switch across every mode. All of it reads
 * the shared CatalogueConfig that Catalogue() returns.
 */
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

// Positions are 0-based and anything out of range gives 0; DpiLock parameters are stored 1-based,
// so parameter 1 shows dpiList[0].
int DpiAtPosition(int position) {
    const auto& list = Catalogue().dpiList;
    return position >= 0 && size_t(position) < list.size() ? list[size_t(position)] : 0;
}

// True when any mode of the default table assigns this function id to some button.
bool DefaultsHold(uint32_t id) {
    for (const auto& mode : Catalogue().defaults)
        for (const KeyAssign& k : mode)
            if (k.dwFunID == id) return true;
    return false;
}

// A null profile or an nMode outside 0..kModeCount-1 falls back to mode 0.
int ModeOf(const ProfileFile* p) { return p && p->nMode >= 0 && p->nMode < kModeCount ? p->nMode : 0; }

// Five gun presets at most in mode 2: a sixth is refused, one of the five
// may be chosen again.
bool GunPresetFits(const ProfileFile& p, const KeyAssign& now) {
    const uint32_t gun = FunctionIdOfKind(ParameterKind::Gun);
    int guns = 0;
    // Counts gun presets in Keys[1], the second mode. With five there already, a new one is
    // refused unless the button being changed is itself a gun preset, since replacing it keeps the
    // count at five.
    for (const KeyAssign& k : p.Keys[1]) guns += k.dwFunID == gun;
    return now.dwFunID == gun || guns < kMaxGunPresets;
}

// Gun presets are offered only for a profile with a nonzero id, with fw15 set and the second mode
// (index 1) showing.
bool GunCondition(const ProfileFile* p) { return p && p->dwID != 0 && Catalogue().fw15 && p->nMode == 1; }

bool ExtendedCondition(const ProfileFile* p) {
    // showEx holds one byte per mode, mode 0 lowest; for example 0x0000FF00 offers extended keys
    // in mode 1 only.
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
    // Reached only for an Offer value the switch does not list, which is then not offered.
    return false;
}

void AddItem(std::vector<MenuExItem>& items, uint32_t parent, uint32_t id, const std::string& text) {
    // Items past kFunctionMenuMax are dropped without notice, and each label is cut to 39 by
    // Utf8Left.
    if (items.size() >= kFunctionMenuMax) return;
    items.push_back(MenuExItem{parent, id, Utf8Left(text, 39)});
}

} // namespace

// The mouse action codes 0xF0..0xF6 have text-table names; every other code is named as a keyboard
// key.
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

// Options 0, 1 and 2 each have a text; any other option leaves the part after " + " empty.
std::string GunPresetText(unsigned gun, int option) {
    const std::string optionText = option == 0 ? Text("tc_chiji15") : option == 1 ? "4X"
                                   : option == 2 ? Text("tc_chiji6") : "";
    return Text(FindFunctionRow(kFunGun)->label) + " " + GunName(gun) + " + " + optionText;
}

CatalogueConfig& Catalogue() {
    static CatalogueConfig config;
    return config;
}

// An empty result means the assignment cannot be shown: no row or label for the id, or a macro no
// longer in the list. RepairAssignments resets such keys.
std::string AssignmentText(const KeyAssign& key) {
    const FunctionRow* row = FunctionRowOf(key.dwFunID);
    if (!row || !row->label) return std::string();
    switch (row->parameter) {
    case ParameterKind::None:
    case ParameterKind::Custom:
    case ParameterKind::Extended: return Text(row->label);
    case ParameterKind::Macro: {
        const MacroRecord* macro = MacroList().FindById(key.dwMacroID);
        return macro ? Dash(Text(row->label), MacroName(*macro)) : std::string();
    }
    case ParameterKind::Keys: {
        const uint8_t m = ComboModifiers(key.stCombo), k1 = ComboKey1(key.stCombo), k2 = ComboKey2(key.stCombo);
        // Exactly one of modifiers and first key with no second key is shown without the label:
        // for example m=0, k1=0x41, k2=0 gives only the key's combo text.
        if (k2 == 0 && ((m != 0) != (k1 != 0))) return ComboText(m, k1, 0);
        return Dash(Text(row->label), ComboText(m, k1, k2));
    }
    case ParameterKind::Fire: return Dash(Text(row->label), FireKeyName(UnpackFireParameter(key.dwParameter).key));
    case ParameterKind::DpiLock: {
        char buf[16];
        // The stored position is 1-based, hence the minus one.
        std::snprintf(buf, sizeof buf, "%d", DpiAtPosition(int(key.dwParameter) - 1));
        return Dash(Text(row->label), buf);
    }
    case ParameterKind::Gun: {
        const GunRecord g = UnpackGunParameter(key.dwParameter);
        return GunPresetText(unsigned(g.gun), g.option);
    }
    }
    return std::string();
}

std::vector<MenuExItem> BuildFunctionMenu(const ProfileFile* current) {
    const CatalogueConfig& c = Catalogue();
    std::vector<MenuExItem> items;
    // Parent 0xFF marks top-level items; sub-list items carry their parent's index in `items`
    // instead.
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
        // Extended rows are listed only up to the first with empty text, as ListedExtendedKeys
        // counts them.
        if (row.offer == Offer::Extended && int(FunCode(row.id)) >= listedExtended) continue;
        AddItem(items, top, row.id, Text(MenuTextOf(row)));
    }
    for (const FunctionRow& row : FunctionRows())
        if (row.place == MenuPlace::Media) AddItem(items, mediaIndex, row.id, Text(MenuTextOf(row)));
    for (const FunctionRow& row : FunctionRows())
        if (row.place == MenuPlace::Dpi) AddItem(items, dpiIndex, row.id, Text(MenuTextOf(row)));
    // snipMenu[0] enables the steps, snipMenu[1] is their count and the steps follow from byte 2,
    // bounded by the array's size. Each id carries the step in bits 8..15: step 3 gives kFunSniper
    // | 0x300, labelled with dpiList[3].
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
        // Counting stops at the first extended row without text, so rows after it are never
        // counted even if they have text.
        if (Text(MenuTextOf(row)).empty()) break;
        ++n;
    }
    return n;
}

std::vector<std::string> CheckExtendedKeys() {
    std::vector<std::string> warnings;
    const CatalogueConfig& c = Catalogue();
    // No warnings when none of the three low mode bytes of showEx is set.
    if ((c.showEx & 0xFFFFFF) == 0) return warnings;
    const int listed = ListedExtendedKeys();
    for (const FunctionRow& row : FunctionRows()) {
        const uint32_t n = FunCode(row.id);
        // Warns for each listed extended row whose ExKey entry is 0, as SelectionToAssignment
        // would refuse it.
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
    // A null profile or a zero id returns quietly, with no message.
    if (!current || current->dwID == 0) return StoreResult::Nothing;
    const CatalogueConfig& c = Catalogue();
    const int mode = ModeOf(current);
    const FunctionRow* row = FunctionRowOf(id);
    if (!row) return StoreResult::Nothing;
    // The button's current assignment, used for the gun count and given to the dialog as its
    // starting point.
    KeyAssign& now = current->Keys[mode][button];
    KeyAssign n{};
    n.dwFunID = row->id;

    // Refusals before a dialog opens.
    if (row->parameter == ParameterKind::Macro && MacroList().Count() == 0) {
        // The dialog's answer decides whether the macro page is opened.
        if (Dialogs().Message(owner, Text("tc_msg9"))) dialogs.OpenMacroPage();
        return StoreResult::Nothing;
    }
    if (row->parameter == ParameterKind::Gun && !GunPresetFits(*current, now)) {
        Dialogs().Message(owner, Text("tc_chiji20"));
        return StoreResult::Nothing;
    }
    if (row->parameter == ParameterKind::Extended) {
        const uint32_t key = FunCode(row->id);
        if (key >= c.exKey.size() || c.exKey[key] == 0) {
            Dialogs().Message(owner, "Wrong Ex Key Index");
            return StoreResult::Nothing;
        }
    }

    ParameterAnswer answer;
    if (AsksUser(row->parameter)) {
        const ParameterQuestion question{row->parameter, now, Text("tc_combo_tips"), c.comboRec != 0};
        if (!dialogs.Ask(owner, question, answer)) return StoreResult::Nothing;
    }
    switch (row->parameter) {
    // The chosen id is stored rather than row->id; the two differ when FunctionRowOf matched an id
    // carrying extra bits.
    case ParameterKind::None: n.dwFunID = id; break;
    case ParameterKind::Macro:
        if (answer.macroId == 0) return StoreResult::Nothing;
        n.dwMacroID = answer.macroId;
        break;
    case ParameterKind::Keys:
        // A zero combo stores nothing; only the low 24 bits are kept, and the stored function
        // becomes kFunCombo when modifiers are set, else kFunSingleKey, whichever row was chosen.
        if (answer.combo == 0) return StoreResult::Nothing;
        n.stCombo = answer.combo & 0xFFFFFF;
        n.dwFunID = ComboModifiers(answer.combo) ? kFunCombo : kFunSingleKey;
        break;
    case ParameterKind::Fire: {
        FireKeyValues fire = answer.fire;
        // For example speed 3 is stored as 5, and the count and key pass unchanged.
        fire.speed = AcceptedFireSpeed(fire.speed);
        n.dwParameter = PackFireParameter(fire);
        break;
    }
    case ParameterKind::Gun:
        n.dwParameter = answer.gunParameter;
        // The profile's trigger bit changes here, before StoreAssignment decides on the button.
        current->dwGunOptions =
            answer.gunTrigger ? (current->dwGunOptions | kGunTriggerBit) : (current->dwGunOptions & ~kGunTriggerBit);
        break;
    // The DPI position comes from bits 8..15 of the id plus one: 0x02 there stores 3, shown as
    // dpiList[2].
    case ParameterKind::DpiLock: n.dwParameter = ((id >> 8) & 0xFF) + 1; break;
    case ParameterKind::Custom: n.dwParameter = c.customKeyCode; break;
    case ParameterKind::Extended: n.dwParameter = c.exKey[FunCode(row->id)]; break;
    }
    return StoreAssignment(owner, *current, button, n);
}

StoreResult StoreAssignment(HWND owner, ProfileFile& profile, int button, KeyAssign n) {
    if (button < 0 || button >= kKeyCount) return StoreResult::Nothing;
    const CatalogueConfig& c = Catalogue();
    const int m = ModeOf(&profile);
    // Any non-left assignment needs another button in this mode already on kFunLeft: if button 0
    // is the only left button, giving it anything else is refused with tc_msg1.
    if (n.dwFunID != kFunLeft) {
        bool otherLeft = false;
        for (int k = 0; k < kKeyCount; ++k)
            if (k != button && profile.Keys[m][k].dwFunID == kFunLeft) otherLeft = true;
        if (!otherLeft) {
            Dialogs().Message(owner, Text("tc_msg1"));
            return StoreResult::Refused;
        }
    }
    // The matrix index always comes from mode 0's defaults for this button.
    n.nMatrixIndex = c.defaults[0][button].nMatrixIndex;
    // A mode switch goes to this button in every mode, each copy with that mode's default label
    // rectangle.
    if (n.dwFunID == kFunModeSwitch) {
        for (int mode = 0; mode < kModeCount; ++mode) {
            KeyAssign copy = n;
            for (int i = 0; i < 4; ++i) copy.rcLabel[i] = c.defaults[mode][button].rcLabel[i];
            profile.Keys[mode][button] = copy;
        }
        return StoreResult::Stored;
    }
    bool modeSwitchHere = false;
    // Replacing a mode switch first restores the button's defaults in all modes so no mode keeps
    // the switch, then the new assignment goes into the current mode only.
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

// A mode out of range does nothing; each key whose text is empty is reset to its default.
void RepairAssignments(ProfileFile& profile, int mode) {
    if (mode < 0 || mode >= kModeCount) return;
    for (int k = 0; k < kKeyCount; ++k)
        if (AssignmentText(profile.Keys[mode][k]).empty()) profile.Keys[mode][k] = Catalogue().defaults[mode][k];
}

// Covers every mode and key, and returns whether any key was reset.
bool ResetDeletedMacroKeys(ProfileFile& profile) {
    bool changed = false;
    for (int m = 0; m < kModeCount; ++m) {
        for (int k = 0; k < kKeyCount; ++k) {
            KeyAssign& key = profile.Keys[m][k];
            if (IsMacroFunction(key.dwFunID) && !MacroList().FindById(key.dwMacroID)) {
                key = Catalogue().defaults[m][k];
                changed = true;
            }
        }
    }
    return changed;
}

} // namespace vorla
