/*
 * Turns a stream of key events into one combination word. Feed normalises each code and drops a
 * repeated (key, release) pair. It starts over on a second modifier of a kind already set, on a
 * key after two keys, or after a pause of a second or more. It then adds the key as a modifier
 * bit, key 1 or key 2. The repeat and pause checks live in one static state used by every
 * KeyCapture, while the combination belongs to each object and is read by Display and Confirm.
 */
#include "buttons/KeyCapture.h"

#include "keys/KeyNames.h"

namespace vorla {

namespace {

struct SharedState {
    bool hasLast = false;
    uint8_t lastVk = 0;
    bool lastRelease = false;
    bool hasPress = false;
    uint32_t lastPressMs = 0;
};

SharedState& Shared() {
    static SharedState state;
    return state;
}

// Bits of the same kind of modifier (left and right).
uint8_t KindMask(uint8_t vk) {
    switch (vk) {
    case VK_CONTROL: case VK_LCONTROL: case VK_RCONTROL: return kModLCtrl | kModRCtrl;
    case VK_SHIFT: case VK_LSHIFT: case VK_RSHIFT: return kModLShift | kModRShift;
    case VK_MENU: case VK_LMENU: case VK_RMENU: return kModLAlt | kModRAlt;
    case VK_LWIN: case VK_RWIN: return kModLWin | kModRWin;
    default: return 0;
    }
}

uint8_t ModifierBit(uint8_t vk) {
    switch (vk) {
    case VK_SHIFT: case VK_LSHIFT: return kModLShift;
    case VK_RSHIFT: return kModRShift;
    case VK_CONTROL: case VK_LCONTROL: return kModLCtrl;
    case VK_RCONTROL: return kModRCtrl;
    case VK_MENU: case VK_LMENU: return kModLAlt;
    case VK_RMENU: return kModRAlt;
    case VK_LWIN: return kModLWin;
    case VK_RWIN: return kModRWin;
    default: return 0;
    }
}

} // namespace

bool IsModifierKey(uint8_t vk) {
    return vk == VK_SHIFT || vk == VK_CONTROL || vk == VK_MENU || vk == VK_LWIN || vk == VK_RWIN ||
           (vk >= VK_LSHIFT && vk <= VK_RMENU);
}

uint8_t KeyCapture::Normalise(const KeyEvent& e) {
    if (e.vk == VK_CONTROL && e.extended) return VK_RCONTROL;
    if (e.vk == VK_MENU && e.extended) return VK_RMENU;
    if (e.vk == VK_SHIFT && e.rightShift) return VK_RSHIFT;
    return e.vk;
}

void KeyCapture::Feed(const KeyEvent& e) {
    SharedState& s = Shared();
    const uint8_t v = Normalise(e);
    const bool r = e.release;

    // Key repeat delivers the same pair again.
    if (s.hasLast && s.lastVk == v && s.lastRelease == r) return;
    // A release only records the pair, so pressing the same key again after its release is not
    // taken for a repeat; releases never change the combination.
    if (r) {
        s.hasLast = true;
        s.lastVk = v;
        s.lastRelease = true;
        return;
    }

    uint8_t mods = ComboModifiers(m_result);
    uint8_t k1 = ComboKey1(m_result);
    uint8_t k2 = ComboKey2(m_result);
    const int keys = (k1 != 0) + (k2 != 0);
    const bool modifier = IsModifierKey(v);
    if (modifier) {
        // With the tick-boxes shown, modifiers are chosen there, not typed.
        if (m_modifierBoxes) return;
        // A second modifier of the same kind, such as right Ctrl while left Ctrl is set, starts
        // the combination over instead of adding a bit.
        if (mods & KindMask(v)) mods = k1 = k2 = 0;
    } else if (keys == 2) {
        mods = k1 = k2 = 0;
    }

    // A press 1000 ms or more after the previous one starts a new combination. For example, Ctrl
    // at 0 ms and C at 1200 ms leave only C.
    if (s.hasPress && e.timeMs - s.lastPressMs >= 1000) mods = k1 = k2 = 0;
    s.hasPress = true;
    s.lastPressMs = e.timeMs;

    if (m_singleKey) mods = k1 = k2 = 0;

    if (modifier) {
        mods |= ModifierBit(v);
    } else if (k1 == 0 || k1 == v) {
        k1 = v;
    } else if (k2 == 0) {
        k2 = v;
    }
    m_result = MakeCombo(mods, k1, k2);
    s.hasLast = true;
    s.lastVk = v;
    s.lastRelease = false;
}

std::string KeyCapture::Display() const {
    return ComboTextLR(ComboModifiers(m_result), ComboKey1(m_result), ComboKey2(m_result));
}

uint32_t KeyCapture::Confirm(uint8_t tickedBoxes) const {
    if (!m_modifierBoxes) return m_result;
    uint8_t add = 0;
    // Each box adds the left-hand bit of its kind.
    if (tickedBoxes & kBoxCtrl) add |= kModLCtrl;
    if (tickedBoxes & kBoxShift) add |= kModLShift;
    if (tickedBoxes & kBoxAlt) add |= kModLAlt;
    if (tickedBoxes & kBoxWin) add |= kModLWin;
    return m_result | add;
}

void KeyCapture::ResetSharedState() { Shared() = SharedState{}; }

} // namespace vorla
