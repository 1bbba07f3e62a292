// The macro page's menus: which items a set shows, in the fixed order, and
// which mouse actions the insert menu offers for MacroHasMsKey.
#include "app/TextTable.h"
#include "macro/MacroLibrary.h"
#include "macro/MacroMenus.h"

#include <gtest/gtest.h>

using namespace vorla;

namespace {

// Reduces a menu to its item ids in order, so the cases check the order as well as which items
// appear.
std::vector<uint32_t> Ids(const std::vector<MenuExItem>& items) {
    std::vector<uint32_t> ids;
    for (const MenuExItem& i : items) ids.push_back(i.id);
    return ids;
}

} // namespace

TEST(MacroMenus, LibraryMenuSetsInTheirFixedOrder) {
    const struct {
        uint32_t set;
        std::vector<uint32_t> ids;
    } cases[] = {
        {0x11, {kMenuNewMacro, kMenuImportMacro}},
        {0x313, {kMenuNewMacro, kMenuNewFolder, kMenuImportMacro, kMenuImportFolder, kMenuExportFolder}},
        {0x337, {kMenuNewMacro, kMenuNewFolder, kMenuRename, kMenuDelete, kMenuImportMacro, kMenuImportFolder,
                 kMenuExportFolder}},
        {0x2C, {kMenuExportMacro, kMenuRename, kMenuDelete}},
        {kEventMenuSet, {kMenuEditEvent, kMenuDeleteEvent}},
    };
    // Each bit of a set adds one item, always in the same place. For example, 0x337 is 0x313 plus
    // bits 0x24, which adds Rename and Delete between New folder and Import macro.
    for (const auto& c : cases) EXPECT_EQ(Ids(LibraryMenuItems(c.set)), c.ids) << std::hex << c.set;
}

TEST(MacroMenus, TextsComeFromTheTextTable) {
    // Item texts are looked up by key when the menu is built: the event menu's Edit event comes
    // from tc_macro_msg7 and Delete from tc_macro_msg10.
    SetText("tc_macro_msg10", "Delete");
    SetText("tc_macro_msg7", "Edit event");
    const std::vector<MenuExItem> items = LibraryMenuItems(kEventMenuSet);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].text, "Edit event");
    EXPECT_EQ(items[1].text, "Delete");
}

TEST(MacroMenus, InsertMenuOffersTheMouseActionsOfTheMask) {
    // These three items come first for any mask, including 0.
    const uint32_t keys[] = {0xF70080, 0xF80080, 0xF90080};
    const struct {
        int mask;
        std::vector<uint32_t> extra;
    } cases[] = {
        {0, {}},
        {31, {0xF00080, 0xF10080, 0xF20080, 0xF30080, 0xF40080}},
        {0x60, {0xF50080, 0xF60080}},
        {0x7F, {0xF00080, 0xF10080, 0xF20080, 0xF30080, 0xF40080, 0xF50080, 0xF60080}},
    };
    for (const auto& c : cases) {
        std::vector<uint32_t> want(std::begin(keys), std::end(keys));
        // Bit n of the mask then adds id 0xF00080 + (n << 16). Mask 0x60 sets bits 5 and 6, so it
        // adds 0xF50080 and 0xF60080.
        want.insert(want.end(), c.extra.begin(), c.extra.end());
        EXPECT_EQ(Ids(InsertMenuItems(c.mask)), want) << c.mask;
    }
}

TEST(MacroMenus, InsertCommandsAreToldByTheSetOrTheId) {
    // An insert command is recognised either by its id, as with 0xF90080 under set 0, or by its
    // set, where even id 1 counts under kInsertMenuSet.
    EXPECT_TRUE(IsInsertCommand(0xF90080, 0));
    EXPECT_TRUE(IsInsertCommand(0x1, kInsertMenuSet));
    EXPECT_FALSE(IsInsertCommand(kMenuEditEvent, kEventMenuSet));
    EXPECT_FALSE(IsInsertCommand(kMenuNewMacro, 0x313));
    EXPECT_EQ(InsertWhat(0xF90080), kInsertPause);
}
