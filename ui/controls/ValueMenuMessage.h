// The parameters of the skinned menu's message to a page's value menu,
// packed and read in one place (the menu reports the way its library always
// did); pages and tests use these helpers instead of shifting bits by hand.
#pragma once

#include "platform/Message.h"

#include <cstdint>

namespace vorla {

// WM_MENU_COMMAND of a page's value menu: wParam position << 8 | the chosen
// code (the code in the low byte), lParam the menu's tag, which the page
// made as box << 8 | the kind of values the menu lists.
struct ValueMenuItem {
    int position = 0;
    int code = 0;

    WPARAM Pack() const { return WPARAM((uint32_t(position) << 8) | (uint32_t(code) & 0xFF)); }
    static ValueMenuItem From(WPARAM wParam) { return ValueMenuItem{int((wParam >> 8) & 0xFFFFFF), int(wParam & 0xFF)}; }
};

struct ValueMenuTag {
    int box = 0;
    int kind = 0;

    uint32_t Pack() const { return (uint32_t(box) << 8) | (uint32_t(kind) & 0xFF); }
    static ValueMenuTag From(LPARAM lParam) { return ValueMenuTag{int((lParam >> 8) & 0xFF), int(lParam & 0xFF)}; }
};

} // namespace vorla
