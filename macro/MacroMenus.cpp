/*
 * Builds the macro page's popup menu items from fixed tables, each text looked up by its
 * text-table key. Library items are filtered by a bit set in table order; the insert menu adds one
 * mouse action for each set MacroHasMsKey bit.
 */
#include "macro/MacroMenus.h"

#include "app/TextTable.h"
#include "macro/MacroLibrary.h"

namespace vorla {

namespace {

struct Row {
    uint32_t id;
    const char* text;
};

// The library menu in its fixed order; delete and delete event share a text.
constexpr Row kLibraryRows[] = {
    {kMenuNewMacro, "tc_macro_msg5"},     {kMenuNewFolder, "tc_macro_msg6"},  {kMenuExportMacro, "tc_macro_msg4"},
    {kMenuRename, "tc_macro_msg20"},      {kMenuEditEvent, "tc_macro_msg7"},  {kMenuDelete, "tc_macro_msg10"},
    {kMenuDeleteEvent, "tc_macro_msg10"}, {kMenuImportMacro, "tc_macro_msg3"}, {kMenuImportFolder, "tc_macro_msg21"},
    {kMenuExportFolder, "tc_macro_msg22"},
};

// The mouse actions 0xF0..0xF6, by their MacroHasMsKey bit.
constexpr const char* kActionTexts[] = {"tc_click",   "tc_menu",     "tc_middle",    "tc_forward",
                                        "tc_back",    "tc_scrollup", "tc_scrolldown"};

MenuExItem Item(uint32_t id, const char* key) {
    MenuExItem item;
    item.id = id;
    item.text = Text(key);
    return item;
}

} // namespace

// Each row is tested on its own bit, so kEventMenuSet (0x440) yields exactly edit event and delete
// event, and an empty set yields no items.
std::vector<MenuExItem> LibraryMenuItems(uint32_t set) {
    std::vector<MenuExItem> items;
    for (const Row& row : kLibraryRows)
        if (set & row.id) items.push_back(Item(row.id, row.text));
    return items;
}

std::vector<MenuExItem> InsertMenuItems(int msKeyMask) {
    std::vector<MenuExItem> items{Item(InsertItemId(kInsertPress), "tc_macro_msg14"),
                                  Item(InsertItemId(kInsertRelease), "tc_macro_msg15"),
                                  Item(InsertItemId(kInsertPause), "tc_macro_msg16")};
    // Only bits 0..6 are read, matching the seven texts. A mask of 0b101 adds the left click (id
    // 0xF00080) and middle click (id 0xF20080) after the three fixed items.
    for (int bit = 0; bit < 7; ++bit)
        if ((msKeyMask >> bit) & 1) items.push_back(Item(InsertItemId(uint8_t(0xF0 + bit)), kActionTexts[bit]));
    return items;
}

} // namespace vorla
