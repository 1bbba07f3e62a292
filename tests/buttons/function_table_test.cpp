// The rows of the button functions hold together: one row per id, a text
// wherever a label or a menu item needs one, device words with the button
// position (bits 0-3) left free; and the one lookup of the row a stored id
// means.
#include "buttons/FunctionTable.h"
#include "record/ProfileRecord.h"

#include <gtest/gtest.h>

#include <set>

namespace vorla {
namespace {

TEST(FunctionTable, RowsHoldTogether) {
    std::set<uint32_t> ids;
    for (const FunctionRow& row : FunctionRows()) {
        SCOPED_TRACE(row.id);
        EXPECT_TRUE(ids.insert(row.id).second) << "one row per id";
        EXPECT_EQ(FindFunctionRow(row.id), &row);
        if (row.place != MenuPlace::None) {
            EXPECT_NE(MenuTextOf(row), nullptr);
        }
        EXPECT_EQ(row.word & 0xFu, 0u);
        // Only a row without parameter has a fixed word.
        if (row.parameter != ParameterKind::None) {
            EXPECT_EQ(row.word, 0u);
        }
        // Menu parents have no label and no word; only they.
        const bool parent = FunCode(row.id) == 0 && !IsMacroFunction(row.id) && FunCategory(row.id) != kCatExtended;
        EXPECT_EQ(row.label == nullptr, parent);
        if (parent) {
            EXPECT_EQ(row.word, 0u);
            EXPECT_EQ(row.parameter, ParameterKind::None);
        }
        // A row is the row its own id means (but the first of two rows
        // with one code, and the single key, which names the combination).
        const FunctionRow* of = FunctionRowOf(row.id);
        ASSERT_NE(of, nullptr);
        EXPECT_TRUE(of == &row || (FunCode(of->id) == FunCode(row.id) && of->parameter == row.parameter &&
                                   of->word == row.word) ||
                    row.id == kFunSingleKey);
    }
    EXPECT_EQ(FindFunctionRow(0x08000099), nullptr);
}

TEST(FunctionTable, TheRowAStoredIdMeans) {
    const struct {
        uint32_t id;
        uint32_t row; // 0: none
    } cases[] = {
        {kFunLeft, kFunLeft},
        {0x04000011, kFunLeft},             // any category: the code decides
        {0x05000000, kFunMacro},            // every macro id
        {0x05123456, kFunMacro},
        {0x020000A0, kFunCombo},            // the single key labels and writes as the combination
        {0x020000FF, kFunCombo},
        {kFunFire, kFunFire},
        {0x010000A4, kFunFire},             // code 0xA4 of any category
        {kFunSniper, kFunSniper},
        {kFunSniper | (3u << 8), kFunSniper}, // a DPI step of the menu
        {kFunExtended + 4, kFunExtended + 4},
        {kFunExtended + 5, 0},              // beyond the extended keys
        {kFunThreeClick8, kFunThreeClick},  // one code, one label and word
        {kFunMediaParent, kFunDpiParent},   // code 0: a parent, no label
        {kFunGun, kFunGun},
        {0x08000099, 0},
        {0, kFunDpiParent},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        const FunctionRow* row = FunctionRowOf(c.id);
        EXPECT_EQ(row ? row->id : 0u, c.row);
    }
}

TEST(FunctionTable, MacroButtons) {
    const struct {
        uint32_t id;
        bool macro;
    } cases[] = {{0x05000000, true}, {0x05FFFFFF, true}, {0x04000000, false}, {0x06000000, false}, {0, false}};
    for (const auto& c : cases) EXPECT_EQ(IsMacroFunction(c.id), c.macro) << c.id;
    for (const FunctionRow& row : FunctionRows()) EXPECT_EQ(IsMacroFunction(row.id), row.parameter == ParameterKind::Macro);
}

} // namespace
} // namespace vorla
