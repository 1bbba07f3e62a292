#include "buttons/FunctionText.h"

#include "app/TextTable.h"
#include "buttons/FunctionCatalogue.h"
#include "buttons/GunPresets.h"
#include "buttons/KeyNames.h"
#include "macro/MacroCodec.h"
#include "macro/MacroList.h"

#include <cctype>

namespace vorla {

namespace {

std::string Dash(const std::string& a, const std::string& b) { return a + " - " + b; }

std::string Lower(std::string s) {
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::string Trim(const std::string& s) {
    const size_t b = s.find_first_not_of(" \t");
    if (b == std::string::npos) return std::string();
    const size_t e = s.find_last_not_of(" \t");
    return s.substr(b, e - b + 1);
}

// "PREFIX - rest" with PREFIX a text of the table: the rest, or false.
bool AfterDash(const std::string& text, const std::string& prefix, std::string& rest) {
    if (prefix.empty()) return false;
    const std::string head = prefix + " - ";
    if (text.size() <= head.size() || Lower(text.substr(0, head.size())) != Lower(head)) return false;
    rest = Trim(text.substr(head.size()));
    return !rest.empty();
}

const char* const kModifierWords[] = {"Ctrl", "Alt", "Shift", "Win"};
const uint8_t kModifierBits[] = {kModLCtrl, kModLAlt, kModLShift, kModLWin};

// One part of a combination: a modifier word (bits added) or a key.
bool ComboPart(const std::string& part, uint8_t& modifiers, std::vector<uint8_t>& keys) {
    const std::string p = Lower(part);
    for (int i = 0; i < 4; ++i) {
        const std::string w = Lower(kModifierWords[i]);
        if (p == w || p == "l-" + w) {
            modifiers |= kModifierBits[i];
            return true;
        }
        if (p == "r-" + w) {
            modifiers |= uint8_t(kModifierBits[i] << 4);
            return true;
        }
    }
    const uint8_t code = KeyCodeOfName(part, false);
    if (code == 0) return false;
    keys.push_back(code);
    return true;
}

// "Ctrl + C", "Ctrl+C", "A": the packed combination, 0 when not one.
uint32_t ParseCombo(const std::string& text) {
    std::vector<std::string> parts;
    const std::string sep = text.find(" + ") != std::string::npos ? " + " : "+";
    size_t start = 0;
    for (;;) {
        const size_t at = text.find(sep, start);
        parts.push_back(Trim(text.substr(start, at == std::string::npos ? std::string::npos : at - start)));
        if (at == std::string::npos) break;
        start = at + sep.size();
    }
    uint8_t modifiers = 0;
    std::vector<uint8_t> keys;
    bool ok = true;
    for (const std::string& part : parts) ok = ok && !part.empty() && ComboPart(part, modifiers, keys);
    if (ok && keys.size() <= 2 && (!keys.empty() || modifiers != 0))
        return MakeCombo(modifiers, keys.empty() ? 0 : keys[0], keys.size() > 1 ? keys[1] : 0);
    // A key whose name holds a '+' ("Num +").
    if (const uint8_t single = KeyCodeOfName(text, false)) return MakeCombo(0, single, 0);
    return 0;
}

std::string GunOptionText(int option) {
    return option == 0 ? Text("tc_chiji15") : option == 1 ? std::string("4X") : Text("tc_chiji6");
}

std::string GunText(int gun, int option) {
    return Text("tc_chiji14") + " " + GunName(unsigned(gun)) + " + " + GunOptionText(option);
}

bool Offered(const std::vector<MenuExItem>& menu, uint32_t id) {
    for (const MenuExItem& item : menu)
        if (item.id == id) return true;
    return false;
}

// Menu items that only open a sub-list.
bool IsParent(const std::vector<MenuExItem>& menu, const MenuExItem& item) {
    for (size_t i = 0; i < menu.size(); ++i)
        if (menu[i].parent == uint32_t(&item - menu.data())) return true;
    return false;
}

// The text of a plain item as its assignment is labelled.
std::string PlainText(const MenuExItem& item) {
    if (FunCategory(item.id) == kCatSpecial && (item.id & 0xFF) == 0xA6 && item.parent != 0xFF)
        return Dash(Text("tc_snipe"), item.text);
    return item.text;
}

bool IsPlain(uint32_t id) {
    return id != kFunMacro && id != kFunCombo && id != kFunFire && id != kFunGun;
}

} // namespace

uint8_t KeyCodeOfName(const std::string& name, bool mouseActions) {
    const std::string want = Lower(Trim(name));
    if (want.empty()) return 0;
    for (unsigned code = 1; code < 0xFF; ++code) {
        const bool action = code >= kFirstMouseAction && code <= kFirstMouseAction + 6;
        if (action && !mouseActions) continue;
        const std::string n = action ? FireKeyName(uint8_t(code)) : KeyName(code);
        if (!n.empty() && Lower(n) == want) return uint8_t(code);
    }
    return 0;
}

std::string ParseFunctionText(const std::string& raw, const ProfileFile* current, FunctionChoice& out) {
    out = FunctionChoice{};
    const std::string text = Trim(raw);
    if (text.empty()) return "no function given";
    const std::vector<MenuExItem> menu = BuildFunctionMenu(current);
    for (const MenuExItem& item : menu) {
        if (!IsPlain(item.id) || IsParent(menu, item) || item.text.empty()) continue;
        if (Lower(PlainText(item)) == Lower(text)) {
            out.menuId = item.id;
            return std::string();
        }
    }
    std::string rest;
    if (AfterDash(text, Text("tc_msg25"), rest)) {
        for (const auto& record : MacroList()) {
            if (MacroName(*record) == rest) {
                out.menuId = kFunMacro;
                out.macroId = record->dwID;
                return std::string();
            }
        }
        return "no macro named \"" + rest + "\" in the macro library";
    }
    if (AfterDash(text, Text("tc_fire"), rest)) {
        const uint8_t key = KeyCodeOfName(rest, true);
        if (key == 0) return "\"" + rest + "\" is not a key name";
        out.menuId = kFunFire;
        out.fire.key = key;
        return std::string();
    }
    const std::string gunHead = Text("tc_chiji14") + " ";
    if (!Text("tc_chiji14").empty() && Lower(text.substr(0, gunHead.size())) == Lower(gunHead)) {
        if (!Offered(menu, kFunGun)) return "gun presets are not offered in this mode";
        for (int gun = 0; gun < kGunCount; ++gun)
            for (int option = 0; option < kGunOptionCount; ++option)
                if (Lower(GunText(gun, option)) == Lower(text)) {
                    GunRecord r;
                    r.gun = gun;
                    r.option = option;
                    r.value = GunDefaultValue(gun, option);
                    out.menuId = kFunGun;
                    out.gunParameter = PackGunParameter(r);
                    return std::string();
                }
        return "\"" + text + "\" is not a gun preset";
    }
    std::string keys = text;
    if (AfterDash(text, Text("tc_combokey"), rest)) keys = rest;
    if (const uint32_t combo = ParseCombo(keys)) {
        out.menuId = kFunCombo;
        out.combo = combo;
        return std::string();
    }
    return "\"" + text + "\" is not a function of the button menu";
}

std::vector<FunctionForm> FunctionForms(const ProfileFile* current) {
    std::vector<FunctionForm> forms;
    const std::vector<MenuExItem> menu = BuildFunctionMenu(current);
    for (const MenuExItem& item : menu) {
        // A sub-list, or an item the text table gives no label: nothing to name.
        if (IsParent(menu, item) || item.text.empty()) continue;
        switch (item.id) {
        case kFunMacro:
            for (const auto& record : MacroList())
                forms.push_back({item.id, Dash(Text("tc_msg25"), MacroName(*record)), "macro"});
            break;
        case kFunCombo: forms.push_back({item.id, Dash(Text("tc_combokey"), "KEYS"), "keys"}); break;
        case kFunFire: forms.push_back({item.id, Dash(Text("tc_fire"), "KEY"), "fire"}); break;
        case kFunGun:
            for (int gun = 0; gun < kGunCount; ++gun)
                for (int option = 0; option < kGunOptionCount; ++option)
                    forms.push_back({item.id, GunText(gun, option), "gun"});
            break;
        default: forms.push_back({item.id, PlainText(item), "plain"}); break;
        }
    }
    return forms;
}

} // namespace vorla
