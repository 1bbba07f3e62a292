// One item of a skinned popup menu, as the callers build their item lists
// (88 bytes when stored: parent, id, 40 UTF-16 units of text).
#pragma once

#include <cstdint>
#include <string>

namespace vorla {

constexpr uint32_t kMenuTopLevel = 0xFF; // parent index of a top-level item
constexpr int kMenuTextMax = 39;         // characters shown of an item text

struct MenuExItem {
    uint32_t parent = kMenuTopLevel; // index of the item whose sub-menu holds this one
    uint32_t id = 0;
    std::string text; // at most 39 characters
};

} // namespace vorla
