// The popup menus of the macro page: the library menu (right click in the
// macro tree), the event menu (right click on an event) and the insert menu
// (the insert button). Every choice comes back to the page as
// WM_MENU_COMMAND with the item id and the set the menu was opened with.
#pragma once

#include "resources/MenuExItem.h"

#include <cstdint>
#include <vector>

namespace vorla {

constexpr uint32_t kEventMenuSet = 0x440;   // edit event, delete event
constexpr uint32_t kInsertMenuSet = 0x8000; // the insert menu

// Ids of the insert menu: 0xXX0080, where XX says what goes in.
constexpr uint32_t kInsertMarker = 0x80;
constexpr uint8_t kInsertPress = 0xF7;
constexpr uint8_t kInsertRelease = 0xF8;
constexpr uint8_t kInsertPause = 0xF9;
constexpr uint32_t InsertItemId(uint8_t what) { return uint32_t(what) << 16 | kInsertMarker; }

// The library and event menu items whose ids are in `set`, in the menu's
// fixed order, with their texts.
std::vector<MenuExItem> LibraryMenuItems(uint32_t set);

// The insert menu: key press, key release, pause, then the mouse actions
// (left, right, middle, forward, back click, scroll up, scroll down) whose
// bit in `msKeyMask` (MacroHasMsKey) is set.
std::vector<MenuExItem> InsertMenuItems(int msKeyMask);

// Whether a menu command inserts an event (opened as the insert menu, or an
// insert item id); InsertWhat() then tells what.
constexpr bool IsInsertCommand(uint32_t id, uint32_t set) {
    return set == kInsertMenuSet || (id & 0xFFFF) == kInsertMarker;
}
constexpr uint8_t InsertWhat(uint32_t id) { return uint8_t(id >> 16); }

} // namespace vorla
