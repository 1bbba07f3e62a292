/*
 * Turns key codes into display names: a fixed table first, then the digit, letter, keypad and
 * function ranges, the mouse action texts, and last the keyboard layout. ComboText and ComboTextLR
 * put modifier words and up to two key names together through Join.
 */
#include "keys/KeyNames.h"

#include "app/TextTable.h"
#include "platform/KeyPlaces.h"
#include "platform/KeyboardLayout.h"

#include <vector>

namespace vorla {

namespace {

// Null for any code not listed, which sends KeyName on to its ranges.
const char* FixedName(unsigned code) {
    switch (code) {
    case 0x08: return "Backspace";
    case 0x09: return "Tab";
    case 0x0C: return "Clr";
    case 0x0D: return "Enter";
    case 0x10: return "Shift";
    case 0x11: return "Ctrl";
    case 0x12: return "Alt";
    case 0x13: return "Pause";
    case 0x14: return "CapsLock";
    case 0x1B: return "Esc";
    case 0x20: return "Space";
    case 0x21: return "PageUp";
    case 0x22: return "PageDown";
    case 0x23: return "End";
    case 0x24: return "Home";
    case 0x25: return "Left";
    case 0x26: return "Up";
    case 0x27: return "Right";
    case 0x28: return "Down";
    case 0x29: return "Select";
    case 0x2A: return "Print";
    case 0x2B: return "Enter";
    case 0x2C: return "PrintScreen";
    case 0x2D: return "Insert";
    case 0x2E: return "Delete";
    case 0x2F: return "Help";
    case 0x5B: return "L_Win";
    case 0x5C: return "R_Win";
    case 0x5D: return "App";
    case 0x6A: return "Num *";
    case 0x6B: return "Num +";
    case 0x6C: return "\\";
    case 0x6D: return "Num -";
    case 0x6E: return "Num .";
    case 0x6F: return "Num /";
    case 0x90: return "NumLock";
    case 0x91: return "Scroll Lock";
    case 0xA0: return "L_Shift";
    case 0xA1: return "R_Shift";
    case 0xA2: return "L_Ctrl";
    case 0xA3: return "R_Ctrl";
    case 0xA4: return "L_Alt";
    case 0xA5: return "R_Alt";
    default: return nullptr;
    }
}

// " + " goes in only once out holds text, so empty parts at the front add nothing; {"Ctrl", "A"}
// gives "Ctrl + A".
std::string Join(const std::vector<std::string>& parts) {
    std::string out;
    for (const auto& p : parts) {
        if (!out.empty()) out += " + ";
        out += p;
    }
    return out;
}

} // namespace

std::string KeyName(unsigned code) {
    // Only the low byte counts: 0x141 is named like 0x41, "A".
    code &= 0xFF;
    if (const char* name = FixedName(code)) return name;
    // Digits and letters are their own ASCII characters: 0x37 gives "7", 0x4B gives "K".
    if (code >= 0x30 && code <= 0x39) return std::string(1, char(code));
    if (code >= 0x41 && code <= 0x5A) return std::string(1, char(code));
    // Keypad digits and function keys count from their first code: 0x63 gives "Num 3", 0x7B gives
    // "F12".
    if (code >= 0x60 && code <= 0x69) return "Num " + std::string(1, char('0' + code - 0x60));
    if (code >= 0x70 && code <= 0x7B) return "F" + std::to_string(code - 0x70 + 1);
    // Mouse action names come from the text table; 0xFF has an empty name.
    switch (code) {
    case 0xF0: return Text("tc_click");
    case 0xF1: return Text("tc_menu");
    case 0xF2: return Text("tc_middle");
    case 0xF3: return Text("tc_forward");
    case 0xF4: return Text("tc_back");
    case 0xFF: return std::string();
    default: break;
    }
    // The session's layout names the key at the code's place; without one
    // the US layout does.
    if (const KeyboardLayout* layout = CurrentKeyboardLayout())
        if (std::optional<std::string> c = layout->Character(code)) return *c;
    // A code with no layout character falls back to the US character at the key's place, or to an
    // empty name.
    const KeyPlace* place = KeyPlaceOfVk(code);
    return place ? std::string(1, place->us) : std::string();
}

std::string ComboText(uint8_t m, uint8_t k1, uint8_t k2) {
    std::vector<std::string> parts;
    // Either side of a modifier gives the same word, in the order Ctrl, Alt, Shift, Win: 0x12
    // (R-Ctrl and L-Shift) with key 0x41 gives "Ctrl + Shift + A".
    if (m & (kModLCtrl | kModRCtrl)) parts.emplace_back("Ctrl");
    if (m & (kModLAlt | kModRAlt)) parts.emplace_back("Alt");
    if (m & (kModLShift | kModRShift)) parts.emplace_back("Shift");
    if (m & (kModLWin | kModRWin)) parts.emplace_back("Win");
    if (k1) parts.push_back(KeyName(k1));
    if (k2) parts.push_back(KeyName(k2));
    return Join(parts);
}

std::string ComboTextLR(uint8_t m, uint8_t k1, uint8_t k2) {
    static const struct {
        uint8_t bit;
        const char* name;
    } kOrder[] = {{kModLCtrl, "L-Ctrl"}, {kModLAlt, "L-Alt"},   {kModLShift, "L-Shift"}, {kModLWin, "L-Win"},
                  {kModRCtrl, "R-Ctrl"}, {kModRAlt, "R-Alt"},   {kModRShift, "R-Shift"}, {kModRWin, "R-Win"}};
    std::vector<std::string> parts;
    // All left modifiers come before all right ones: 0x11 gives "L-Ctrl + R-Ctrl".
    for (const auto& o : kOrder)
        if (m & o.bit) parts.emplace_back(o.name);
    if (k1) parts.push_back(KeyName(k1));
    if (k2) parts.push_back(KeyName(k2));
    return Join(parts);
}

} // namespace vorla
