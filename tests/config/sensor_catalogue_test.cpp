/*
 * Tests the built-in sensor catalogue that BuildSensorCatalogue makes from the SensorChips rows,
 * and the lookups by sensor id, DPI value, list position and report code that read it. The
 * catalogue is shared global state, so the fixture rebuilds it before every test. One test builds
 * it from a longer row list and then restores the built-in catalogue, which shows that the
 * catalogue has one entry per row.
 */
#include "config/SensorCatalogue.h"

#include "config/SensorCfg.h"
#include "config/SensorChips.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <set>

using namespace vorla;

namespace {

// Rebuilding in SetUp undoes any change to the global catalogue made earlier, for example by a
// configuration load or by a build from modified rows.
class SensorCatalogueTest : public ::testing::Test {
protected:
    void SetUp() override { BuildSensorCatalogue(); }
};

// The catalogue order must match the order of the cases; every table lists its count values
// strictly ascending, with a 0 after the last, and its hardware and lock codes count up from
// firstCode, which is 0 for 0x5090 and 0x7350 and 1 for the others.
TEST_F(SensorCatalogueTest, EveryEntryWithItsValuesAndCodes) {
    struct Case {
        uint32_t id;
        uint32_t count, first, last;
        uint8_t firstCode;
    } cases[] = {
        {0x3050, 11, 500, 4000, 1},   {0x5050, 10, 500, 2750, 1},  {0x5090, 10, 250, 3500, 0},
        {0x9800, 21, 500, 16400, 1},  {0x3212, 16, 500, 7200, 1},  {0x3320, 18, 500, 7000, 1},
        {0x3325, 59, 200, 10000, 1},  {0x3330, 19, 500, 14400, 1}, {0x3360, 21, 500, 24000, 1},
        {0x3610, 14, 400, 6400, 1},   {0x7350, 8, 600, 3200, 0},   {0x3327, 73, 200, 12400, 1},
        {0x3310, 100, 50, 5000, 1},
    };
    // The size check makes sure that no chip has an entry this list does not name.
    ASSERT_EQ(SensorCatalogue().size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(SensorCatalogue()[i].dwSensorID, cases[i].id) << i;
    for (const auto& c : cases) {
        const SensorDpiTable* e = FindSensorDpiTable(c.id);
        ASSERT_NE(e, nullptr) << std::hex << c.id;
        EXPECT_EQ(e->nCount, c.count) << std::hex << c.id;
        EXPECT_EQ(e->Dpi[0], c.first) << std::hex << c.id;
        EXPECT_EQ(e->Dpi[c.count - 1], c.last) << std::hex << c.id;
        EXPECT_EQ(e->Dpi[c.count], 0u) << std::hex << c.id;
        for (uint32_t p = 0; p < c.count; ++p) {
            EXPECT_EQ(e->HwCode[p], uint8_t(p + c.firstCode)) << std::hex << c.id << " " << p;
            EXPECT_EQ(e->LockCode[p], uint8_t(p + c.firstCode)) << std::hex << c.id << " " << p;
            if (p > 0) {
                EXPECT_LT(e->Dpi[p - 1], e->Dpi[p]) << std::hex << c.id << " " << p;
            }
        }
    }
}

TEST_F(SensorCatalogueTest, Lookups) {
    // An unknown id gives nullptr; id 0 is unknown too.
    EXPECT_EQ(FindSensorDpiTable(0), nullptr);
    EXPECT_EQ(FindSensorDpiTable(0x1234), nullptr);

    struct Case {
        uint32_t id, dpi;
        uint8_t code;
    } codes[] = {{0x3050, 500, 1}, {0x3050, 4000, 11}, {0x3050, 600, 0}, {0x7350, 600, 0},
                 {0x7350, 3200, 7}, {0x1234, 500, 0}};
    // A DPI that is not in the table gives code 0, as 600 does for 0x3050; for 0x7350, whose codes
    // start at 0, 600 is its first value and also maps to 0.
    for (const auto& c : codes) EXPECT_EQ(DpiToHardwareCode(c.id, c.dpi), c.code) << std::hex << c.id << " " << std::dec << c.dpi;

    // Positions run from 0 to count - 1; 11 and -1 lie outside the eleven values of 0x3050 and
    // give 0, as an unknown id does.
    EXPECT_EQ(DpiAtIndex(0x3050, 0), 500u);
    EXPECT_EQ(DpiAtIndex(0x3050, 10), 4000u);
    EXPECT_EQ(DpiAtIndex(0x3050, 11), 0u);
    EXPECT_EQ(DpiAtIndex(0x3050, -1), 0u);
    EXPECT_EQ(DpiAtIndex(0x1234, 0), 0u);

    const uint32_t* values = nullptr;
    int count = 0;
    ASSERT_TRUE(GetDpiList(0x3360, values, count));
    EXPECT_EQ(count, 21);
    EXPECT_EQ(values[20], 24000u);
    EXPECT_FALSE(GetDpiList(0x1234, values, count));

    // Chips without default levels, such as 0x3327 and 0x3310, give nullptr; the default colours
    // use the same packing, with red in the low byte.
    ASSERT_NE(DefaultDpiLevels(0x3050), nullptr);
    EXPECT_EQ(DefaultDpiLevels(0x3050)[0], 750u);
    EXPECT_EQ(DefaultDpiLevels(0x7350)[7], 3200u);
    EXPECT_EQ(DefaultDpiLevels(0x3327), nullptr);
    EXPECT_EQ(DefaultDpiLevels(0x3310), nullptr);
    EXPECT_EQ(DefaultDpiColors()[4], 250u + 198u * 256u + 3u * 65536u);
}

} // namespace

namespace {

// Every chip row must hold together: one row per id and per reported code,
// default levels the chip can be set to, values ascending.
TEST_F(SensorCatalogueTest, ChipRowsHoldTogether) {
    // Duplicates are caught by set insertion, whose second member is false when the value is
    // already present.
    std::set<uint32_t> ids;
    std::set<int> codes;
    for (const SensorChip& chip : SensorChips()) {
        SCOPED_TRACE(chip.id);
        EXPECT_TRUE(ids.insert(chip.id).second);
        // A reportCode of 0 means the chip has no code, so zeros are left out of the uniqueness
        // check and GetSenosr(0) must give 0.
        if (chip.reportCode != 0) {
            EXPECT_TRUE(codes.insert(chip.reportCode).second);
        }
        EXPECT_EQ(GetSenosr(chip.reportCode), chip.reportCode ? chip.id : 0u);
        // Default levels are either absent or exactly kDpiLevels long, and each must be one of the
        // chip's own DPI values.
        EXPECT_TRUE(chip.defaultLevels.empty() || chip.defaultLevels.size() == size_t(kDpiLevels));
        const uint32_t* values = nullptr;
        int count = 0;
        ASSERT_TRUE(GetDpiList(chip.id, values, count));
        for (uint32_t level : chip.defaultLevels) EXPECT_NE(std::find(values, values + count, level), values + count) << level;
        EXPECT_EQ(SensorHasSeparateXY(chip.id), chip.separateXY);
    }
    // One catalogue entry per distinct chip id.
    EXPECT_EQ(ids.size(), SensorCatalogue().size());
    EXPECT_FALSE(SensorHasSeparateXY(0x1234));
}

// The catalogue is as long as the chip rows: a row added after the last
// known chip gets its entry like the others.
TEST_F(SensorCatalogueTest, ARowAfterTheLastKnownChipIsNotDropped) {
    std::vector<SensorChip> chips = SensorChips();
    // The two ranges of the added row, 100 to 1000 in steps of 100 and 1200 alone, give eleven
    // values, so 1200 sits at position 10 with hardware code 11.
    chips.push_back({0x4711, 15, {{100, 1000, 100}, {1200, 1200, 1}}, false, {}, true});
    BuildSensorCatalogue(chips);
    ASSERT_EQ(SensorCatalogue().size(), chips.size());
    const SensorDpiTable* e = FindSensorDpiTable(0x4711);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->nCount, 11u);
    EXPECT_EQ(e->Dpi[10], 1200u);
    EXPECT_EQ(e->HwCode[0], 1u);
    EXPECT_EQ(DpiToHardwareCode(0x4711, 1200), 11u);
    EXPECT_NE(FindSensorDpiTable(chips[chips.size() - 2].id), nullptr); // the row before stays
    // Rebuilding from the built-in rows drops the added chip again.
    BuildSensorCatalogue();
    EXPECT_EQ(FindSensorDpiTable(0x4711), nullptr);
}

} // namespace
