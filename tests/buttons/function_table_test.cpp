// The rows of the button functions hold together: one row per id, a text
// wherever a label or a menu item needs one, device words with the button
// position (bits 0-3) left free.
#include "buttons/FunctionTable.h"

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
        if (row.labelKind != FunctionLabel::None) {
            EXPECT_NE(row.label, nullptr);
        }
        if (row.place != MenuPlace::None) {
            EXPECT_NE(MenuTextOf(row), nullptr);
        }
        if (row.wordKind == FunctionWord::Fixed) {
            EXPECT_EQ(row.word & 0xFu, 0u);
        } else {
            EXPECT_EQ(row.word, 0u);
        }
        // Menu parents have no label and no word; only they.
        const bool parent = FunCode(row.id) == 0 && FunCategory(row.id) != kCatMacro && FunCategory(row.id) != kCatExtended;
        EXPECT_EQ(row.labelKind == FunctionLabel::None, parent);
        if (parent) {
            EXPECT_EQ(row.wordKind, FunctionWord::None);
        }
    }
    EXPECT_EQ(FindFunctionRow(0x08000099), nullptr);
}

} // namespace
} // namespace vorla
