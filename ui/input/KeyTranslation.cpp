/*
 * Turns Qt key events into Windows virtual-key codes with extended and right-Shift flags. On
 * Windows, TranslateKey uses the native message codes. Elsewhere it tries, in order: the physical
 * keycode for modifiers and place-known punctuation, then the keysym, then the keycode again. Qt's
 * own key code is the last fallback. A vk of 0 means no code, and that is what moves the search to
 * the next source. CaptureKeyEvent packs the result with the press or release state and a time
 * into a KeyEvent.
 */
#include "ui/input/KeyTranslation.h"

#include "platform/KeyPlaces.h"
#include "platform/Clock.h"

#include <QKeyEvent>

namespace vorla {

namespace {

// The flags default to off, so most table entries name only the code.
constexpr VirtualKey Vk(uint8_t vk, bool extended = false, bool rightShift = false) {
    return VirtualKey{vk, extended, rightShift};
}

// Unshifted and shifted ASCII symbols of the US keyboard's punctuation keys.
uint8_t VkFromAscii(uint32_t c) {
    // Letters map to their upper-case ASCII value and digits to themselves, so 'q' gives 'Q'.
    if (c >= 'a' && c <= 'z') return uint8_t(c - 'a' + 'A');
    if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return uint8_t(c);
    // Both characters of a punctuation key map to one code, so shifted and unshifted symbols name
    // the same key: ';' and ':' both give 0xBA. Unlisted characters give 0.
    switch (c) {
    case ' ': return 0x20;
    case ';': case ':': return 0xBA;
    case '=': case '+': return 0xBB;
    case ',': case '<': return 0xBC;
    case '-': case '_': return 0xBD;
    case '.': case '>': return 0xBE;
    case '/': case '?': return 0xBF;
    case '`': case '~': return 0xC0;
    case '[': case '{': return 0xDB;
    case '\\': case '|': return 0xDC;
    case ']': case '}': return 0xDD;
    case '\'': case '"': return 0xDE;
    // Shifted digit-row symbols map to the digit key that carries them on a US keyboard: '!' gives
    // '1', ')' gives '0'.
    case '!': return '1';
    case '@': return '2';
    case '#': return '3';
    case '$': return '4';
    case '%': return '5';
    case '^': return '6';
    case '&': return '7';
    case '*': return '8';
    case '(': return '9';
    case ')': return '0';
    default: return 0;
    }
}

} // namespace

VirtualKey VirtualKeyFromKeysym(uint32_t ks) {
    // Printable keysyms equal their ASCII character, so the ASCII table decides. Keysym 0x61 ('a')
    // gives 'A'.
    if (ks >= 0x20 && ks <= 0x7E) return Vk(VkFromAscii(ks));
    // Offset from the first function keysym. Keysym 0xFFC0 is 2 past 0xFFBE and gives 0x72, the
    // third function key.
    if (ks >= 0xFFBE && ks <= 0xFFD5) return Vk(uint8_t(0x70 + (ks - 0xFFBE))); // F1..F24
    // Keysym 0xFFB5 gives 0x65, the keypad 5.
    if (ks >= 0xFFB0 && ks <= 0xFFB9) return Vk(uint8_t(0x60 + (ks - 0xFFB0))); // keypad digits
    switch (ks) {
    case 0xFF08: return Vk(0x08);       // BackSpace
    case 0xFF09: case 0xFE20: return Vk(0x09); // Tab, ISO_Left_Tab
    case 0xFF0B: return Vk(0x0C);       // Clear
    case 0xFF0D: return Vk(0x0D);       // Return
    case 0xFF13: return Vk(0x13);       // Pause
    case 0xFF14: return Vk(0x91);       // Scroll_Lock
    case 0xFF15: return Vk(0x2C, true); // Sys_Req
    case 0xFF1B: return Vk(0x1B);       // Escape
    case 0xFF50: return Vk(0x24, true); // Home
    case 0xFF51: return Vk(0x25, true); // Left
    case 0xFF52: return Vk(0x26, true); // Up
    case 0xFF53: return Vk(0x27, true); // Right
    case 0xFF54: return Vk(0x28, true); // Down
    case 0xFF55: return Vk(0x21, true); // Prior
    case 0xFF56: return Vk(0x22, true); // Next
    case 0xFF57: return Vk(0x23, true); // End
    case 0xFF60: return Vk(0x29);       // Select
    case 0xFF61: return Vk(0x2C, true); // Print
    case 0xFF62: return Vk(0x2B);       // Execute
    case 0xFF63: return Vk(0x2D, true); // Insert
    case 0xFF67: return Vk(0x5D, true); // Menu
    case 0xFF6A: return Vk(0x2F);       // Help
    case 0xFF6B: return Vk(0x13);       // Break
    case 0xFF7F: return Vk(0x90, true); // Num_Lock
    // Keypad Enter shares Return's code and differs only by the extended flag. The keypad
    // navigation keys below are the unextended twins of Home, Left and the rest.
    case 0xFF8D: return Vk(0x0D, true); // KP_Enter
    case 0xFF95: return Vk(0x24);       // KP_Home
    case 0xFF96: return Vk(0x25);       // KP_Left
    case 0xFF97: return Vk(0x26);       // KP_Up
    case 0xFF98: return Vk(0x27);       // KP_Right
    case 0xFF99: return Vk(0x28);       // KP_Down
    case 0xFF9A: return Vk(0x21);       // KP_Prior
    case 0xFF9B: return Vk(0x22);       // KP_Next
    case 0xFF9C: return Vk(0x23);       // KP_End
    case 0xFF9D: return Vk(0x0C);       // KP_Begin
    case 0xFF9E: return Vk(0x2D);       // KP_Insert
    case 0xFF9F: return Vk(0x2E);       // KP_Delete
    case 0xFFAA: return Vk(0x6A);       // KP_Multiply
    case 0xFFAB: return Vk(0x6B);       // KP_Add
    case 0xFFAC: return Vk(0x6C);       // KP_Separator
    case 0xFFAD: return Vk(0x6D);       // KP_Subtract
    case 0xFFAE: return Vk(0x6E);       // KP_Decimal
    case 0xFFAF: return Vk(0x6F, true); // KP_Divide
    case 0xFFE1: return Vk(0x10);       // Shift_L
    case 0xFFE2: return Vk(0x10, false, true); // Shift_R
    case 0xFFE3: return Vk(0x11);       // Control_L
    case 0xFFE4: return Vk(0x11, true); // Control_R
    case 0xFFE5: return Vk(0x14);       // Caps_Lock
    case 0xFFE7: return Vk(0x12);       // Meta_L (Shift+Alt on many layouts)
    case 0xFFE8: return Vk(0x12, true); // Meta_R
    case 0xFFE9: return Vk(0x12);       // Alt_L
    case 0xFFEA: return Vk(0x12, true); // Alt_R
    case 0xFE03: return Vk(0x12, true); // ISO_Level3_Shift (AltGr)
    case 0xFFEB: return Vk(0x5B, true); // Super_L
    case 0xFFEC: return Vk(0x5C, true); // Super_R
    case 0xFFFF: return Vk(0x2E, true); // Delete
    // Unlisted keysyms give vk 0, so TranslateKey moves on to the keycode.
    default: return Vk(0);
    }
}

VirtualKey VirtualKeyFromKeycode(uint32_t keycode) {
    // XKB keycodes are evdev codes plus 8, so anything below 8 has no evdev code.
    if (keycode < 8) return Vk(0);
    const uint32_t code = keycode - 8; // evdev code
    // The letter rows of a US keyboard.
    static const char kRow1[] = "QWERTYUIOP"; // 16..25
    static const char kRow2[] = "ASDFGHJKL";  // 30..38
    static const char kRow3[] = "ZXCVBNM";    // 44..50
    if (code >= 16 && code <= 25) return Vk(uint8_t(kRow1[code - 16]));
    if (code >= 30 && code <= 38) return Vk(uint8_t(kRow2[code - 30]));
    if (code >= 44 && code <= 50) return Vk(uint8_t(kRow3[code - 44]));
    // Evdev 2..10 are the digits 1..9. The 0 key follows at 11 and is handled in the switch.
    if (code >= 2 && code <= 10) return Vk(uint8_t('1' + (code - 2)));
    if (code >= 59 && code <= 68) return Vk(uint8_t(0x70 + (code - 59))); // F1..F10
    // KeyPlaceOfEvdev is checked before the switch, so a place it knows takes the code stored
    // there and never reaches the switch.
    if (const KeyPlace* place = KeyPlaceOfEvdev(code)) return Vk(place->vk); // punctuation, the ISO key
    switch (code) {
    case 1: return Vk(0x1B);
    case 11: return Vk('0');
    case 14: return Vk(0x08);
    case 15: return Vk(0x09);
    case 28: return Vk(0x0D);
    case 29: return Vk(0x11);             // left Ctrl
    case 42: return Vk(0x10);             // left Shift
    case 54: return Vk(0x10, false, true); // right Shift
    case 55: return Vk(0x6A);
    case 56: return Vk(0x12);             // left Alt
    case 57: return Vk(0x20);
    case 58: return Vk(0x14);
    case 69: return Vk(0x90, true);
    case 70: return Vk(0x91);
    // The unextended keypad keys use the 0x60 keypad-digit base: evdev 71 gives 0x67 (7), and
    // evdev 82 gives 0x60 (0).
    case 71: return Vk(0x67);
    case 72: return Vk(0x68);
    case 73: return Vk(0x69);
    case 74: return Vk(0x6D);
    case 75: return Vk(0x64);
    case 76: return Vk(0x65);
    case 77: return Vk(0x66);
    case 78: return Vk(0x6B);
    case 79: return Vk(0x61);
    case 80: return Vk(0x62);
    case 81: return Vk(0x63);
    case 82: return Vk(0x60);
    case 83: return Vk(0x6E);
    // Evdev 87 and 88 continue the function keys after evdev 68, giving 0x7A and 0x7B.
    case 87: return Vk(0x7A);
    case 88: return Vk(0x7B);
    case 96: return Vk(0x0D, true);       // keypad Enter
    case 97: return Vk(0x11, true);       // right Ctrl
    case 98: return Vk(0x6F, true);
    case 99: return Vk(0x2C, true);
    case 100: return Vk(0x12, true);      // right Alt
    case 102: return Vk(0x24, true);
    case 103: return Vk(0x26, true);
    case 104: return Vk(0x21, true);
    case 105: return Vk(0x25, true);
    case 106: return Vk(0x27, true);
    case 107: return Vk(0x23, true);
    case 108: return Vk(0x28, true);
    case 109: return Vk(0x22, true);
    case 110: return Vk(0x2D, true);
    case 111: return Vk(0x2E, true);
    case 119: return Vk(0x13);
    case 125: return Vk(0x5B, true);      // left Win
    case 126: return Vk(0x5C, true);      // right Win
    case 127: return Vk(0x5D, true);      // menu
    default: return Vk(0);
    }
}

VirtualKey VirtualKeyFromQtKey(int key, bool keypad) {
    // Qt's digit and letter codes equal their ASCII characters. With KeypadModifier, digits move
    // to the 0x60 range, so Key_5 gives 0x65.
    if (key >= Qt::Key_0 && key <= Qt::Key_9) return Vk(uint8_t(keypad ? 0x60 + (key - Qt::Key_0) : key));
    if (key >= Qt::Key_A && key <= Qt::Key_Z) return Vk(uint8_t(key));
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return Vk(uint8_t(0x70 + (key - Qt::Key_F1)));
    switch (key) {
    case Qt::Key_Escape: return Vk(0x1B);
    case Qt::Key_Tab: case Qt::Key_Backtab: return Vk(0x09);
    case Qt::Key_Backspace: return Vk(0x08);
    case Qt::Key_Return: return Vk(0x0D);
    // Keypad Enter is the extended one, the reverse of the navigation keys below.
    case Qt::Key_Enter: return Vk(0x0D, keypad);
    // Qt flags the keypad twins with KeypadModifier. The separate navigation block is therefore
    // extended and the keypad key is not.
    case Qt::Key_Insert: return Vk(0x2D, !keypad);
    case Qt::Key_Delete: return Vk(0x2E, !keypad);
    case Qt::Key_Pause: return Vk(0x13);
    case Qt::Key_Print: return Vk(0x2C, true);
    case Qt::Key_Clear: return Vk(0x0C);
    case Qt::Key_Home: return Vk(0x24, !keypad);
    case Qt::Key_End: return Vk(0x23, !keypad);
    case Qt::Key_Left: return Vk(0x25, !keypad);
    case Qt::Key_Up: return Vk(0x26, !keypad);
    case Qt::Key_Right: return Vk(0x27, !keypad);
    case Qt::Key_Down: return Vk(0x28, !keypad);
    case Qt::Key_PageUp: return Vk(0x21, !keypad);
    case Qt::Key_PageDown: return Vk(0x22, !keypad);
    case Qt::Key_Shift: return Vk(0x10);
    case Qt::Key_Control: return Vk(0x11);
    case Qt::Key_Alt: return Vk(0x12);
    case Qt::Key_AltGr: return Vk(0x12, true);
    case Qt::Key_Meta: case Qt::Key_Super_L: return Vk(0x5B, true);
    case Qt::Key_Super_R: return Vk(0x5C, true);
    case Qt::Key_Menu: return Vk(0x5D, true);
    case Qt::Key_CapsLock: return Vk(0x14);
    case Qt::Key_NumLock: return Vk(0x90, true);
    case Qt::Key_ScrollLock: return Vk(0x91);
    case Qt::Key_Help: return Vk(0x2F);
    case Qt::Key_Space: return Vk(0x20);
    // With KeypadModifier, the operators take keypad codes. Otherwise they take the US key that
    // carries the symbol: '*' gives '8', and '+' gives the '='/'+' key.
    case Qt::Key_Asterisk: return Vk(keypad ? 0x6A : '8');
    case Qt::Key_Plus: return Vk(keypad ? 0x6B : 0xBB);
    case Qt::Key_Minus: return Vk(keypad ? 0x6D : 0xBD);
    case Qt::Key_Period: return Vk(keypad ? 0x6E : 0xBE);
    case Qt::Key_Slash: return Vk(keypad ? 0x6F : 0xBF, keypad);
    default:
        // Other printable Qt codes equal their ASCII character and go through the ASCII table.
        // Anything else gives vk 0.
        return (key > 0 && key < 0x7F) ? Vk(VkFromAscii(uint32_t(key))) : Vk(0);
    }
}

VirtualKey VirtualKeyFromWindows(uint32_t vk, uint32_t scanCode) {
    constexpr uint32_t kExtendedBit = 0x100, kRightShiftScanCode = 0x36;
    // A scan code of 0x11D has bit 8 set, so extended is true.
    const bool extended = scanCode & kExtendedBit;
    switch (vk) {
    // The left and right codes some senders use, as the generic ones.
    case 0xA0: case 0xA1: return Vk(0x10, false, vk == 0xA1);
    case 0xA2: case 0xA3: return Vk(0x11, vk == 0xA3);
    case 0xA4: case 0xA5: return Vk(0x12, vk == 0xA5);
    // Generic Shift carries no side, so the scan code's low byte decides. 0x36 is right Shift; any
    // other value counts as left.
    case 0x10: return Vk(0x10, false, (scanCode & 0xFF) == kRightShiftScanCode);
    case 0x00:
    case 0xE7: // a character from an input method, no key
    case 0xFF: return Vk(0);
    // Codes of 0xFF and above give no key.
    default: return vk < 0xFF ? Vk(uint8_t(vk), extended) : Vk(0);
    }
}

VirtualKey TranslateKey(const QKeyEvent& e) {
#ifdef Q_OS_WIN
    // Windows' own codes as its key messages carry them.
    if (const VirtualKey v = VirtualKeyFromWindows(e.nativeVirtualKey(), e.nativeScanCode()); v.vk) return v;
#else
    // Outside Windows, Qt carries the XKB keycode as the native scan code and the keysym as the
    // native virtual key. Either may be 0.
    const uint32_t keycode = e.nativeScanCode();
    const uint32_t keysym = e.nativeVirtualKey();
    // Left or right: the physical key decides for the modifiers. The
    // punctuation keys too: key names ask the layout for the key at the
    // code's place, so a key is named as it is labelled.
    if (keycode) {
        const VirtualKey byPlace = VirtualKeyFromKeycode(keycode);
        switch (byPlace.vk) {
        // Modifiers and the Win keys return here even when a keysym exists, since only the place
        // tells left from right.
        case 0x10: case 0x11: case 0x12: case 0x5B: case 0x5C: return byPlace;
        default: break;
        }
        // Place-known punctuation also returns before the keysym, so the key's code does not
        // change with Shift or the layout's symbol.
        if (keycode >= 8 && KeyPlaceOfEvdev(keycode - 8)) return byPlace;
    }
    // All other keys go by the layout's symbol first.
    if (keysym) {
        const VirtualKey bySymbol = VirtualKeyFromKeysym(keysym);
        if (bySymbol.vk) return bySymbol;
    }
    // Second keycode try, for keys whose symbol gave 0, such as letters of a non-Latin layout.
    // They get their US place.
    if (keycode) {
        const VirtualKey byPlace = VirtualKeyFromKeycode(keycode);
        if (byPlace.vk) return byPlace;
    }
#endif
    // Reached when no native code gave a key, including on Windows when the message codes gave 0.
    return VirtualKeyFromQtKey(e.key(), e.modifiers().testFlag(Qt::KeypadModifier));
}

KeyEvent CaptureKeyEvent(const QKeyEvent& e) {
    const VirtualKey v = TranslateKey(e);
    KeyEvent k;
    k.vk = v.vk;
    k.extended = v.extended;
    k.rightShift = v.rightShift;
    k.release = e.type() == QEvent::KeyRelease;
    // A zero time stamp counts as missing and is replaced by the tick count. Other stamps are cut
    // to 32 bits.
    k.timeMs = e.timestamp() ? uint32_t(e.timestamp()) : GetTickCount();
    return k;
}

} // namespace vorla
