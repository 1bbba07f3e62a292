// The key capture step of the capture dialog: turns key presses and releases
// into a combination (modifier bits, key 1, key 2). Pure logic: the dialog
// feeds it with Windows virtual-key codes (the platform layer translates the
// window system's key events) and shows Display() after every event.
#pragma once

#include <cstdint>
#include <string>

namespace vorla {

// Tick-boxes of the capture dialog, added to the result on OK.
constexpr uint8_t kBoxCtrl = 0x01;
constexpr uint8_t kBoxShift = 0x02;
constexpr uint8_t kBoxAlt = 0x04;
constexpr uint8_t kBoxWin = 0x08;

struct KeyEvent {
    uint8_t vk = 0;          // virtual-key code (after the input method)
    bool release = false;    // key up
    bool extended = false;   // extended-key flag (right Ctrl, right Alt)
    bool rightShift = false; // bit 4 of the scan code: the right Shift key
    uint32_t timeMs = 0;     // tick count of the event
};

class KeyCapture {
public:
    KeyCapture(bool singleKey, bool modifierBoxes) : m_singleKey(singleKey), m_modifierBoxes(modifierBoxes) {}

    // Generic Ctrl / Alt / Shift with their extended or right-hand flags
    // become the right-hand codes; everything else keeps its code.
    static uint8_t Normalise(const KeyEvent& e);

    // Takes one key event (it normalises the code first).
    void Feed(const KeyEvent& e);

    // Result as (modifiers | key1 << 8 | key2 << 16); 0 = nothing captured.
    uint32_t Result() const { return m_result; }

    // Text of the read-only field: ComboTextLR of the result.
    std::string Display() const;

    // OK: adds the ticked boxes (kBox*) when the dialog shows them.
    uint32_t Confirm(uint8_t tickedBoxes) const;

    // The last handled (key, release) pair and the time of the last press
    // are shared by every capture dialog of the process; tests reset them.
    static void ResetSharedState();

private:
    bool m_singleKey;
    bool m_modifierBoxes;
    uint32_t m_result = 0;
};

bool IsModifierKey(uint8_t vk);

} // namespace vorla
