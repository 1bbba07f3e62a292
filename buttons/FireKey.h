// Fire keys: a button that repeats a key or mouse click `count` times at
// `speed`. The mouse carries the repeats out; the assignment's parameter
// holds the three values as key << 16 | speed << 8 | count.
#pragma once

#include <cstdint>

namespace vorla {

// Values of a new fire key.
constexpr uint8_t kFireDefaultKey = 0x41; // the A key
constexpr uint8_t kFireDefaultSpeed = 5;
constexpr uint8_t kFireDefaultCount = 1;
constexpr uint8_t kFireMinSpeed = 5; // a slower speed is raised to this on OK

// The mouse actions 0xF0..0xF6 stand where a key code is expected.
constexpr uint8_t kFirstMouseAction = 0xF0;

// Ids of the fire key's key menu: 1..7 the mouse actions 0xF0..0xF6 (only
// the first three are offered), 8 a keyboard key.
constexpr uint32_t kFireMenuKeyboard = 8;

struct FireKeyValues {
    uint8_t key = kFireDefaultKey;
    uint8_t speed = kFireDefaultSpeed;
    uint8_t count = kFireDefaultCount;
};

// The speed a fire key is stored with: one slower than kFireMinSpeed is
// raised to it, both when the dialog is confirmed and on the command line.
constexpr uint8_t AcceptedFireSpeed(unsigned speed) {
    return speed < kFireMinSpeed ? kFireMinSpeed : speed > 255 ? uint8_t(255) : uint8_t(speed);
}

inline uint32_t PackFireParameter(const FireKeyValues& v) {
    return (uint32_t(v.key) << 16) | (uint32_t(v.speed) << 8) | v.count;
}

inline FireKeyValues UnpackFireParameter(uint32_t parameter) {
    return FireKeyValues{uint8_t(parameter >> 16), uint8_t(parameter >> 8), uint8_t(parameter)};
}

// A key menu id 1..7 as its mouse action; 0 for any other id.
inline uint8_t FireMenuMouseAction(uint32_t id) {
    return id >= 1 && id <= 7 ? uint8_t(kFirstMouseAction + id - 1) : 0;
}

// The key a captured single modifier bit stands for (the left or right
// Ctrl, Shift, Alt or Windows key); 0 for anything else.
uint8_t FireModifierKey(uint8_t modifierBit);

} // namespace vorla
