/*
 * Answers both lookups from one fixed table of twelve places; no code repeats in either column, so
 * each code finds at most one entry.
 */
#include "platform/KeyPlaces.h"

namespace vorla {

namespace {

constexpr KeyPlace kPlaces[] = {
    {0xBA, 39, ';'}, {0xBB, 13, '='}, {0xBC, 51, ','},  {0xBD, 12, '-'}, {0xBE, 52, '.'},  {0xBF, 53, '/'},
    {0xC0, 41, '`'}, {0xDB, 26, '['}, {0xDC, 43, '\\'}, {0xDD, 27, ']'}, {0xDE, 40, '\''}, {0xE2, 86, '\\'},
};

} // namespace

const KeyPlace* KeyPlaceOfVk(unsigned vk) {
    // A linear scan, returning a pointer into the table that stays valid for the whole run.
    for (const KeyPlace& p : kPlaces)
        if (p.vk == vk) return &p;
    return nullptr;
}

const KeyPlace* KeyPlaceOfEvdev(unsigned evdev) {
    for (const KeyPlace& p : kPlaces)
        if (p.evdev == evdev) return &p;
    return nullptr;
}

} // namespace vorla
