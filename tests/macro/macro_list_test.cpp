/*
 * Checks the macro store. It covers ids built from the time of day that stay distinct from each
 * other and from the global list, and the defaults of a new record. It also covers lookup, removal
 * and free buffer slots in a list, which recorded events a mouse-action mask accepts, and the byte
 * layout of an encoded record. Tests that use the global MacroList() clear it before and after,
 * since every test shares it.
 */
#include "macro/MacroCodec.h"
#include "macro/MacroList.h"

#include <gtest/gtest.h>

using namespace vorla;

TEST(MacroId, TimeOfDayFormula) {
    EXPECT_EQ(MacroIdFromTime(17, 5, 9, 300), MacroIdFromTime(1, 5, 9, 300));
    // 1:05:09.300 gives 0x100000 | 0x14000 | 0x900 | 44 = 0x11492C. The test expects hour 17 to
    // give the same id as hour 1, so even 23:59:59.999 stays under 2^24.
    EXPECT_EQ(MacroIdFromTime(1, 5, 9, 300), (1u << 20) | (5u << 14) | (9u << 8) | (300u % 256));
    EXPECT_LT(MacroIdFromTime(23, 59, 59, 999), 1u << 24);
}

// Two fresh ids must differ, and fresh ids must also skip an id already held by a record in the
// list.
TEST(MacroId, FreshIdsDifferFromEachOtherAndFromTheList) {
    MacroList().Clear();
    const uint32_t a = MakeNewMacroId();
    const uint32_t b = MakeNewMacroId();
    EXPECT_NE(a, b);
    MacroRecord r = NewMacroRecord("x");
    MacroList().Add(r);
    for (int i = 0; i < 3; ++i) EXPECT_NE(MakeNewMacroId(), r.dwID);
    MacroList().Clear();
}

TEST(MacroList, NewRecordDefaults) {
    const MacroRecord r = NewMacroRecord(std::string(45, 'n'));
    EXPECT_EQ(r.dwMagicNumber, MacroMagic);
    EXPECT_EQ(r.bAutoDelay, 1u);
    EXPECT_EQ(r.wLoopCount, 1u);
    // The 45-character name comes back cut to 39 characters.
    EXPECT_EQ(MacroName(r), std::string(39, 'n'));
    EXPECT_EQ(MacroEventCount(r), 0);
}

TEST(MacroList, FindRemoveAndBufferIds) {
    MacroListType list;
    MacroRecord r{};
    r.dwID = 7;
    r.Macro_Buffer_ID = 1;
    MacroRecord* first = list.Add(r);
    r.Macro_Buffer_ID = 2;
    list.Add(r);
    r.dwID = 9;
    r.Macro_Buffer_ID = 4;
    list.Add(r);
    // Two records share id 7. FindById gives the first one added, and RemoveById below removes
    // only that one, leaving the copy with buffer 2.
    EXPECT_EQ(list.FindById(7), first);
    // Buffers 1, 2 and 4 are taken, so the lowest free one is 3. With all of 1 to 8 taken, the
    // answer is -1.
    EXPECT_EQ(list.FirstFreeBufferId(), 3);
    list.RemoveById(7);
    EXPECT_EQ(list.Count(), 2u);
    EXPECT_EQ(list.FindById(7)->Macro_Buffer_ID, 2u);
    list.RemoveById(12345); // nothing happens
    EXPECT_EQ(list.Count(), 2u);

    MacroListType full;
    for (uint32_t i = 1; i <= 8; ++i) {
        r.Macro_Buffer_ID = i;
        full.Add(r);
    }
    EXPECT_EQ(full.FirstFreeBufferId(), -1);
}

TEST(MacroList, SupportedKeys) {
    MacroRecord r{};
    r.dwMagicNumber = MacroMagic;
    EXPECT_FALSE(CheckSupportedKeys(r, 0));
    r.Events[0] = {0x41, 1, 10};
    r.Events[1] = {0x41, 0, 10};
    EXPECT_FALSE(CheckSupportedKeys(r, 0));
    r.Events[2] = {kMouseWheelDown, 1, 0};
    // Only the wheel event and the mask change between these two checks: with 0x3F it gives true,
    // with 0x40 false.
    EXPECT_TRUE(CheckSupportedKeys(r, 0x3F));
    EXPECT_FALSE(CheckSupportedKeys(r, 0x40));
    // The walk stops at the first zero key even when that entry has a pause.
    r.Events[2] = {0, 0, 50};
    r.Events[3] = {kMouseLeft, 1, 0};
    EXPECT_FALSE(CheckSupportedKeys(r, 0));
}

TEST(MacroCodec, FieldsAtTheirOffsetsAndRoundTrip) {
    MacroRecord r = NewMacroRecord("Fire");
    r.dwDirty = 0xC0000000;
    r.Macro_Buffer_ID = 3;
    r.wLoopCount = 0x1234;
    r.Events[0] = {0x41, 1, 0x01020304};
    uint8_t bytes[kMacroRecordSize];
    EncodeMacro(r, bytes);
    // Bytes 0 and 3 hold fixed values, the name starts at 20, the buffer id is at 100 and the loop
    // count is at 104, low byte first. Each event follows from 106, with the key at 106, the press
    // flag at 108 and the delay at 110, low byte first.
    EXPECT_EQ(bytes[0], 0xA0);
    EXPECT_EQ(bytes[3], 0xFA);
    EXPECT_EQ(bytes[20], 'F');
    EXPECT_EQ(bytes[100], 3);
    EXPECT_EQ(bytes[104], 0x34);
    EXPECT_EQ(bytes[106], 0x41);
    EXPECT_EQ(bytes[108], 1);
    EXPECT_EQ(bytes[110], 0x04);
    const MacroRecord back = DecodeMacro(bytes);
    uint8_t again[kMacroRecordSize];
    EncodeMacro(back, again);
    EXPECT_EQ(0, memcmp(bytes, again, sizeof bytes));
    // Every byte value must survive scrambling and unscrambling, and scrambling must change at
    // least some bytes.
    for (int b = 0; b < 256; ++b) EXPECT_EQ(UnscrambleByte(ScrambleByte(uint8_t(b))), b);
    EXPECT_NE(ScrambleByte(0x01), 0x01);
}
