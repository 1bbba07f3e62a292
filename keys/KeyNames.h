// Display names of keys (Windows virtual-key codes and the mouse action
// codes 0xF0..0xF6) and of key combinations.
#pragma once

#include <cstdint>
#include <string>

namespace vorla {

// Modifier bits of byte 0 of a combination.
constexpr uint8_t kModLCtrl = 0x01;
constexpr uint8_t kModLShift = 0x02;
constexpr uint8_t kModLAlt = 0x04;
constexpr uint8_t kModLWin = 0x08;
constexpr uint8_t kModRCtrl = 0x10;
constexpr uint8_t kModRShift = 0x20;
constexpr uint8_t kModRAlt = 0x40;
constexpr uint8_t kModRWin = 0x80;

// Virtual-key codes used by name in the program.
constexpr uint8_t VK_SHIFT = 0x10;
constexpr uint8_t VK_CONTROL = 0x11;
constexpr uint8_t VK_MENU = 0x12;
constexpr uint8_t VK_LWIN = 0x5B;
constexpr uint8_t VK_RWIN = 0x5C;
constexpr uint8_t VK_LSHIFT = 0xA0;
constexpr uint8_t VK_RSHIFT = 0xA1;
constexpr uint8_t VK_LCONTROL = 0xA2;
constexpr uint8_t VK_RCONTROL = 0xA3;
constexpr uint8_t VK_LMENU = 0xA4;
constexpr uint8_t VK_RMENU = 0xA5;

// Name of a key code 0..255. Codes without a fixed name get the character
// the key at the code's place gives on the session's keyboard layout
// without modifiers, upper-cased (a US layout when none is known); empty
// when none.
std::string KeyName(unsigned code);

// "Ctrl + Alt + Shift + Win + key1 + key2", left and right modifiers of one
// kind giving one word; empty when nothing applies.
std::string ComboText(uint8_t modifiers, uint8_t key1, uint8_t key2);

// The same with one word per modifier bit: "L-Ctrl", "L-Alt", "L-Shift",
// "L-Win", "R-Ctrl", "R-Alt", "R-Shift", "R-Win".
std::string ComboTextLR(uint8_t modifiers, uint8_t key1, uint8_t key2);

// A packed combination (byte 0 modifiers, byte 1 key 1, byte 2 key 2).
inline uint8_t ComboModifiers(uint32_t combo) { return uint8_t(combo); }
inline uint8_t ComboKey1(uint32_t combo) { return uint8_t(combo >> 8); }
inline uint8_t ComboKey2(uint32_t combo) { return uint8_t(combo >> 16); }
inline uint32_t MakeCombo(uint8_t modifiers, uint8_t key1, uint8_t key2) {
    return uint32_t(modifiers) | (uint32_t(key1) << 8) | (uint32_t(key2) << 16);
}

} // namespace vorla
