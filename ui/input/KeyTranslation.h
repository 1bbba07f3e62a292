// Key events of the window system as Windows virtual-key codes, the way the
// key capture and the macro recorder take them: Ctrl, Shift and Alt arrive as
// the generic codes 0x11, 0x10, 0x12 with the extended flag for right Ctrl
// and right Alt and the right-Shift flag for right Shift; the Win keys as
// 0x5B (left) and 0x5C (right).
//
// The physical key decides for the modifiers (left or right) and for the
// punctuation keys (named by the layout at their place, platform/KeyPlaces),
// the keyboard layout's symbol for the other keys; keys whose symbol has no
// code (letters of non-Latin layouts) fall back to the key's place on a US
// keyboard.
#pragma once

#include "buttons/KeyCapture.h"

#include <cstdint>

class QKeyEvent;

namespace vorla {

struct VirtualKey {
    uint8_t vk = 0; // 0: no code for this key
    bool extended = false;
    bool rightShift = false;
};

// From an X keysym (xcb and Wayland report these as the native virtual key).
VirtualKey VirtualKeyFromKeysym(uint32_t keysym);
// From an XKB keycode (the native scan code: evdev code + 8).
VirtualKey VirtualKeyFromKeycode(uint32_t keycode);
// From a Windows key message: its virtual key (wParam) and its scan code
// with the extended-key flag as bit 8 (Qt's native codes on Windows).
VirtualKey VirtualKeyFromWindows(uint32_t vk, uint32_t scanCode);
// From Qt's own key code, when the platform gives no native codes.
VirtualKey VirtualKeyFromQtKey(int key, bool keypad);

// The whole translation of a key press or release.
VirtualKey TranslateKey(const QKeyEvent& event);

// A KeyEvent for the capture step; the time is the event's time stamp, or
// the tick count when the event has none.
KeyEvent CaptureKeyEvent(const QKeyEvent& event);

} // namespace vorla
