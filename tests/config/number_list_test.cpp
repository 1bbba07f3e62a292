#include "config/NumberList.h"

#include <gtest/gtest.h>

#include <vector>

using namespace vorla;

TEST(NumberList, ParseNumberList) {
    struct Case {
        const char* text;
        int radix;
        int capacity;
        std::vector<uint32_t> expected;
    } cases[] = {
        {"", 10, 8, {}},
        {"1,2,3", 10, 8, {1, 2, 3}},
        {",,1,,,2,", 10, 8, {1, 2}},            // commas in a row count as one
        {" 20, 30", 10, 8, {20, 30}},           // leading blanks are taken
        {"20 ,30", 10, 8, {}},                  // a blank after the number is left over
        {"5,x,6", 10, 8, {5}},                  // the bad piece ends the list
        {"0x10,1", 10, 8, {}},                  // no prefix in radix 10
        {"ff,0x10,A", 16, 8, {0xFF, 0x10, 0xA}},
        {"-1,+2", 10, 8, {0xFFFFFFFFu, 2}},     // a sign is taken; negative wraps
        {"99999999999", 10, 8, {0xFFFFFFFFu}},  // too large
        {"1,2,3,4,5", 10, 3, {1, 2, 3}},        // the capacity ends the list
    };
    for (const auto& c : cases) {
        uint32_t out[8] = {};
        const int n = ParseNumberList(c.text, c.radix, out, c.capacity);
        EXPECT_EQ(std::vector<uint32_t>(out, out + n), c.expected) << c.text;
    }
}

TEST(NumberList, ParseNumberListLooksAt1023Characters) {
    std::string text(1020, ',');
    text += "12,3";
    uint32_t out[4] = {};
    EXPECT_EQ(ParseNumberList(text, 10, out, 4), 1); // "12" is whole, ",3" lies beyond the cut
    EXPECT_EQ(out[0], 12u);
}

TEST(NumberList, ParseByteListKeepsTheLowByteAndCutsAt511) {
    uint8_t out[4] = {};
    ASSERT_EQ(ParseByteList("255,256,257", 10, out, 4), 3);
    EXPECT_EQ(out[0], 255);
    EXPECT_EQ(out[1], 0);
    EXPECT_EQ(out[2], 1);

    std::string text(509, ',');
    text += "7,8";
    EXPECT_EQ(ParseByteList(text, 10, out, 4), 1);
    EXPECT_EQ(out[0], 7);
}
