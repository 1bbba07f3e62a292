/*
 * Turns text a user types for a button function into a menu choice, and lists the forms such text
 * may take. ParseFunctionText builds the function menu for the current profile and tries plain
 * items by label first. It then tries "LABEL - rest" for macros and fire keys and "LABEL ..." for
 * gun presets, and tries keys last, so a bare key or combination is also accepted. FunctionForms
 * walks the same menu and yields one form per plain item, macro and offered gun option, with
 * placeholders for keys and fire keys. Labels are compared ignoring ASCII case; macro names are
 * compared exactly.
 */
#include "buttons/FunctionText.h"

#include "base/Ascii.h"

#include "app/TextTable.h"
#include "buttons/FunctionCatalogue.h"
#include "buttons/FunctionTable.h"
#include "buttons/GunPresets.h"
#include "keys/KeyNames.h"
#include "macro/MacroCodec.h"
#include "macro/MacroList.h"

#include <cctype>

namespace vorla {

namespace {

std::string Dash(const std::string& a, const std::string& b) { return a + " - " + b; }

// Strips only spaces and tabs at both ends; blank input gives an empty string, and "  A\t" gives
// "A".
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
    // The text must be longer than "PREFIX - " and start with it, ignoring case. "LABEL - Q"
    // leaves rest "Q"; a rest that trims to nothing fails.
    if (text.size() <= head.size() || AsciiLower(text.substr(0, head.size())) != AsciiLower(head)) return false;
    rest = Trim(text.substr(head.size()));
    return !rest.empty();
}

// Parallel to kModifierBits: word i sets bit i.
const char* const kModifierWords[] = {"Ctrl", "Alt", "Shift", "Win"};
const uint8_t kModifierBits[] = {kModLCtrl, kModLAlt, kModLShift, kModLWin};

// One part of a combination: a modifier word (bits added) or a key.
bool ComboPart(const std::string& part, uint8_t& modifiers, std::vector<uint8_t>& keys) {
    const std::string p = AsciiLower(part);
    for (int i = 0; i < 4; ++i) {
        const std::string w = AsciiLower(kModifierWords[i]);
        // "Ctrl" and "L-Ctrl" both set the left modifier, matched ignoring case.
        if (p == w || p == "l-" + w) {
            modifiers |= kModifierBits[i];
            return true;
        }
        if (p == "r-" + w) {
            // A right-side modifier is the left bit shifted four places up, so "R-Ctrl" sets
            // kModLCtrl << 4.
            modifiers |= uint8_t(kModifierBits[i] << 4);
            return true;
        }
    }
    // Any part that is not a modifier must be a key name (mouse actions are excluded); an unknown
    // name fails the whole combination.
    const uint8_t code = KeyCodeOfName(part, false);
    if (code == 0) return false;
    keys.push_back(code);
    return true;
}

// "Ctrl + C", "Ctrl+C", "A": the packed combination, 0 when not one.
uint32_t ParseCombo(const std::string& text) {
    std::vector<std::string> parts;
    // If " + " occurs anywhere, the text is split only on it, so "Ctrl + Num +" gives "Ctrl" and
    // "Num +". Otherwise it is split on bare '+'.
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
    // Every part must be non-empty and recognised. "Ctrl++" splits into "Ctrl", "" and "", so it
    // fails here and goes on to the single-key attempt.
    for (const std::string& part : parts) ok = ok && !part.empty() && ComboPart(part, modifiers, keys);
    // Accepts at most two keys and at least one key or modifier; "Ctrl" alone packs with key 0,
    // and three keys fail.
    if (ok && keys.size() <= 2 && (!keys.empty() || modifiers != 0))
        return MakeCombo(modifiers, keys.empty() ? 0 : keys[0], keys.size() > 1 ? keys[1] : 0);
    // A key whose name holds a '+' ("Num +").
    if (const uint8_t single = KeyCodeOfName(text, false)) return MakeCombo(0, single, 0);
    return 0;
}

// True when the id appears anywhere in the menu, at any level.
bool Offered(const std::vector<MenuExItem>& menu, uint32_t id) {
    for (const MenuExItem& item : menu)
        if (item.id == id) return true;
    return false;
}

// Menu items that only open a sub-list.
bool IsParent(const std::vector<MenuExItem>& menu, const MenuExItem& item) {
    // An item is a parent when some item's parent field holds its index; the pointer difference
    // assumes `item` is an element of `menu`.
    for (size_t i = 0; i < menu.size(); ++i)
        if (menu[i].parent == uint32_t(&item - menu.data())) return true;
    return false;
}

// The parameter kind of a menu item's function.
ParameterKind KindOf(uint32_t id) {
    // Ids with no row count as None, so they are matched by text like plain items.
    const FunctionRow* row = FunctionRowOf(id);
    return row ? row->parameter : ParameterKind::None;
}

// The text of a plain item as its assignment is labelled: a DPI step of the
// menu names the DPI lock too.
std::string PlainText(const MenuExItem& item) {
    const FunctionRow* row = FunctionRowOf(item.id);
    // A DPI-lock item whose parent is not 0xFF (a DPI step listed under the lock) is named "lock
    // label - step text"; any other item keeps its own text.
    if (row && row->parameter == ParameterKind::DpiLock && item.parent != 0xFF) return Dash(Text(row->label), item.text);
    return item.text;
}

// A gun preset's text: "" with `parameter` filled, else why not.
std::string ParseGunPreset(const std::string& text, uint32_t& parameter) {
    // Tries every gun and option; the first preset label that matches, ignoring case, decides. An
    // option the dialog does not offer yields a reason, not a parameter. The value is the gun's
    // default for that option, and other fields stay as GunRecord starts them.
    for (int gun = 0; gun < kGunCount; ++gun)
        for (int option = 0; option < kGunOptionCount; ++option) {
            if (AsciiLower(GunPresetText(unsigned(gun), option)) != AsciiLower(text)) continue;
            if (!GunOptionOffered(gun, option))
                return "the gun dialog does not offer \"" + text + "\" (this product offers no such option for " +
                       GunName(unsigned(gun)) + ")";
            GunRecord r;
            r.gun = gun;
            r.option = option;
            r.value = GunDefaultValue(gun, option);
            parameter = PackGunParameter(r);
            return std::string();
        }
    return "\"" + text + "\" is not a gun preset";
}

} // namespace

// Scans codes 1..0xFE and returns the first one whose name matches, ignoring case and surrounding
// blanks. So 0 (which means no match) and 0xFF are never returned, and a name shared by two codes
// resolves to the lower one. The seven mouse actions from kFirstMouseAction are named by
// FireKeyName and count only when mouseActions is set.
uint8_t KeyCodeOfName(const std::string& name, bool mouseActions) {
    const std::string want = AsciiLower(Trim(name));
    if (want.empty()) return 0;
    for (unsigned code = 1; code < 0xFF; ++code) {
        const bool action = code >= kFirstMouseAction && code <= kFirstMouseAction + 6;
        if (action && !mouseActions) continue;
        const std::string n = action ? FireKeyName(uint8_t(code)) : KeyName(code);
        if (!n.empty() && AsciiLower(n) == want) return uint8_t(code);
    }
    return 0;
}

std::string ParseFunctionText(const std::string& raw, const ProfileFile* current, FunctionChoice& out) {
    // Reset first so fields from an earlier call never carry over.
    out = FunctionChoice{};
    const std::string text = Trim(raw);
    if (text.empty()) return "no function given";
    // Only items the current profile's mode offers can match.
    const std::vector<MenuExItem> menu = BuildFunctionMenu(current);
    // A function named by its label alone.
    for (const MenuExItem& item : menu) {
        // Items that ask the user, parents and untitled items cannot be named by their label
        // alone.
        if (AsksUser(KindOf(item.id)) || IsParent(menu, item) || item.text.empty()) continue;
        if (AsciiLower(PlainText(item)) == AsciiLower(text)) {
            out.menuId = item.id;
            return std::string();
        }
    }
    // A function with what its dialog would ask, named as its label shows it.
    const FunctionRow* keysRow = nullptr;
    // Iterates the rows, not the menu; `break` only leaves the switch and moves on to the next
    // row.
    for (const FunctionRow& row : FunctionRows()) {
        if (row.place == MenuPlace::None || !row.label) continue;
        const std::string label = Text(row.label);
        std::string rest;
        switch (row.parameter) {
        case ParameterKind::Macro:
            if (!AfterDash(text, label, rest)) break;
            for (const auto& record : MacroList()) {
                if (MacroName(*record) == rest) {
                    out.menuId = row.id;
                    out.macroId = record->dwID;
                    return std::string();
                }
            }
            // Once the macro label matched, an unknown macro name ends the search with this error
            // instead of trying other rows.
            return "no macro named \"" + rest + "\" in the macro library";
        case ParameterKind::Fire: {
            if (!AfterDash(text, label, rest)) break;
            // Mouse-action names are accepted; only the key is set, so speed and count keep the
            // FireKeyValues defaults.
            const uint8_t key = KeyCodeOfName(rest, true);
            if (key == 0) return "\"" + rest + "\" is not a key name";
            out.menuId = row.id;
            out.fire.key = key;
            return std::string();
        }
        case ParameterKind::Gun: {
            const std::string head = label + " ";
            // Only the "label " head is tested here; the gun-mode check comes before
            // ParseGunPreset, so a gun text in a mode without gun presets gets the mode error.
            if (label.empty() || AsciiLower(text.substr(0, head.size())) != AsciiLower(head)) break;
            if (!Offered(menu, row.id)) return "gun presets are not offered in this mode";
            const std::string why = ParseGunPreset(text, out.gunParameter);
            if (why.empty()) out.menuId = row.id;
            return why;
        }
        // Keys rows are only remembered; kFunSingleKey has place None, so the combination row is
        // the one kept.
        case ParameterKind::Keys: keysRow = &row; break;
        default: break;
        }
    }
    // Keys last: a bare key or combination names them too.
    if (keysRow) {
        std::string keys = text, rest;
        // Accepts both "LABEL - Ctrl + C" and a bare "Ctrl + C"; with the prefix, only the rest is
        // parsed.
        if (AfterDash(text, Text(keysRow->label), rest)) keys = rest;
        if (const uint32_t combo = ParseCombo(keys)) {
            out.menuId = keysRow->id;
            out.combo = combo;
            return std::string();
        }
    }
    return "\"" + text + "\" is not a function of the button menu";
}

// One or more forms per menu item, in menu order; the third field names the form's kind.
std::vector<FunctionForm> FunctionForms(const ProfileFile* current) {
    std::vector<FunctionForm> forms;
    const std::vector<MenuExItem> menu = BuildFunctionMenu(current);
    for (const MenuExItem& item : menu) {
        // A sub-list, or an item the text table gives no label: nothing to name.
        if (IsParent(menu, item) || item.text.empty()) continue;
        const FunctionRow* row = FunctionRowOf(item.id);
        // The label is empty when the id has no row or the row has no label.
        const std::string label = row && row->label ? Text(row->label) : std::string();
        switch (KindOf(item.id)) {
        case ParameterKind::Macro:
            // Gives one form per library macro, and none when the library is empty.
            for (const auto& record : MacroList()) forms.push_back({item.id, Dash(label, MacroName(*record)), "macro"});
            break;
        // KEYS and KEY are placeholders for what the user fills in.
        case ParameterKind::Keys: forms.push_back({item.id, Dash(label, "KEYS"), "keys"}); break;
        case ParameterKind::Fire: forms.push_back({item.id, Dash(label, "KEY"), "fire"}); break;
        case ParameterKind::Gun:
            // Gives the same preset texts ParseGunPreset accepts, limited to the offered options.
            for (int gun = 0; gun < kGunCount; ++gun)
                for (int option = 0; option < kGunOptionCount; ++option)
                    if (GunOptionOffered(gun, option))
                        forms.push_back({item.id, GunPresetText(unsigned(gun), option), "gun"});
            break;
        // These are the texts ParseFunctionText matches by label alone, DPI steps included with
        // their lock prefix.
        default: forms.push_back({item.id, PlainText(item), "plain"}); break;
        }
    }
    return forms;
}

} // namespace vorla
