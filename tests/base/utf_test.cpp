/*
 * Tests conversion between UTF-8 and UTF-16, storing text into a fixed char16_t field, and
 * counting or cutting UTF-8 by characters.
 */
#include "base/Utf.h"

#include <gtest/gtest.h>

using namespace vorla;

TEST(Utf, RoundTripsAcrossPlanes) {
    const std::string samples[] = {"", "Profile1", "Grüße", "宏命令", "emoji \xF0\x9F\x98\x80 end"};
    for (const auto& s : samples) EXPECT_EQ(Utf16ToUtf8(Utf8ToUtf16(s)), s) << s;
}

// A field of 4 units keeps the last one for the terminator, so "abcdef" leaves "abc".
TEST(Utf, FixedFieldKeepsRoomForTerminatorAndNeverSplitsPairs) {
    char16_t field[4];
    StoreUtf16Field(field, 4, "abcdef");
    EXPECT_EQ(Utf16ToUtf8(field, 4), "abc");
    EXPECT_EQ(field[3], 0);

    // "ab" + U+1F600 needs 4 units; only 3 fit, so the pair is dropped whole.
    StoreUtf16Field(field, 4, "ab\xF0\x9F\x98\x80");
    EXPECT_EQ(Utf16ToUtf8(field, 4), "ab");
}

TEST(Utf, InvalidInputBecomesReplacementCharacter) {
    EXPECT_EQ(Utf8ToUtf16("a\xFF"), (std::u16string{u'a', u'\xFFFD'}));
    const char16_t lone[] = {0xD800, u'x', 0};
    EXPECT_EQ(Utf16ToUtf8(lone, 3), "\xEF\xBF\xBDx");
}

// "Grüße" is 7 bytes but 5 characters, and asking for more characters than there are returns the
// whole string.
TEST(Utf, LengthAndLeftCountCharacters) {
    EXPECT_EQ(Utf8Length("Grüße"), 5u);
    EXPECT_EQ(Utf8Left("Grüße", 3), "Grü");
    EXPECT_EQ(Utf8Left("ab", 5), "ab");
}
