// The punctuation keys by their place on the keyboard: the virtual-key code
// a key at that place has, its evdev code (the Linux input code of the
// place) and the character it gives on a US layout. Key names ask the
// session's layout for the character of the place; the key translation
// takes these keys by their place, so that a key is named as it is labelled.
#pragma once

#include <cstdint>

namespace vorla {

struct KeyPlace {
    uint8_t vk;
    uint16_t evdev;
    char us; // unshifted, on a US layout
};

// The place of a punctuation key's code (0xBA..0xC0, 0xDB..0xDE, 0xE2); null for others.
const KeyPlace* KeyPlaceOfVk(unsigned vk);
// The punctuation key at an evdev code; null for others.
const KeyPlace* KeyPlaceOfEvdev(unsigned evdev);

} // namespace vorla
