/*
 * Checks the IniFile reader by parsing text held in memory and querying it with GetString and
 * GetInt, plus one round trip through Load on a real temporary file. kFile packs the edge cases
 * for section names, keys, quoting, comments and line ends into one text that the string and
 * integer tests share. The expected values set the lookup rules: names match without regard to
 * case, the first occurrence of a key wins, only the first instance of a repeated section is
 * searched, and the size argument counts characters and leaves room for a terminator.
 */
#include "config/IniFile.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

using namespace vorla;

namespace {

// Wraps default construction plus Parse so a case can read from a single expression, as
// EncodingsOfTheFile does with raw byte strings.
IniFile Parse(const std::string& text) {
    IniFile ini;
    ini.Parse(text);
    return ini;
}

// "[OPT]" appears twice and "[ sensor_1 ]" ends its lines with CR LF, so this one text drives the
// case, first-occurrence, trimming and repeated-section cases; "stray" sits before any header to
// show that a key outside a section cannot be reached.
const char* const kFile =
    "; a comment line\n"
    "  ;an indented comment\n"
    "stray=before any section\n"
    "[Opt]\n"
    "Title =  Vorla Mouse  \n"
    "title=second occurrence\n"
    "Quoted=\"  kept blanks  \"\n"
    "Single='x'\n"
    "Unmatched=\"abc\n"
    "Twice=\"\"a\"\"\n"
    "Semicolon=a;b\n"
    "Empty=\n"
    "no equals sign here\n"
    "Number= 42abc\n"
    "Negative=-5\n"
    "Plus=+7\n"
    "Hex=0x10\n"
    "Word=abc\n"
    "[ sensor_1 ]\r\n"
    "Sensor=12368\r\n"
    "[OPT]\n"
    "Late=from a repeated section\n";

// Every lookup passes "<missing>" as its default, so an expected "<missing>" means no key was
// found, which is different from the empty value of Empty.
TEST(IniFile, StringsFollowTheProfileReaderRules) {
    const IniFile ini = Parse(kFile);
    struct Case {
        const char* section;
        const char* key;
        const char* expected;
    } cases[] = {
        {"OPT", "Title", "Vorla Mouse"},           // names without regard to case, blanks trimmed
        {"opt", "TITLE", "Vorla Mouse"},           // the first occurrence wins
        {"OPT", "Quoted", "  kept blanks  "},      // one pair of quotes removed, inside kept
        {"OPT", "Single", "x"},
        {"OPT", "Unmatched", "\"abc"},             // no closing quote: nothing removed
        {"OPT", "Twice", "\"a\""},                 // only one pair
        {"OPT", "Semicolon", "a;b"},               // ';' inside a line is text
        {"OPT", "Empty", ""},
        {"SENSOR_1", "Sensor", "12368"},           // blanks inside brackets, CR LF line ends
        {"OPT", "stray", "<missing>"},             // a key before any section belongs nowhere
        {"OPT", "Late", "<missing>"},              // a repeated section is never searched
        {"OPT", "a comment line", "<missing>"},
        {"Nowhere", "Title", "<missing>"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ini.GetString(c.section, c.key, "<missing>", 260), c.expected) << c.section << "/" << c.key;
}

// A value that is present but starts with no digit, such as "abc" or "0x10" after its leading 0,
// yields what was read so far (0), not the default; only an empty value or a missing key gives 99.
TEST(IniFile, IntegerReaderTakesALeadingDecimalNumber) {
    const IniFile ini = Parse(kFile);
    struct Case {
        const char* key;
        int expected;
    } cases[] = {
        {"Number", 42}, {"Negative", -5}, {"Plus", 7}, {"Hex", 0}, {"Word", 0},
        {"Empty", 99},   // an empty value gives the default
        {"Missing", 99}, // so does a missing key
    };
    for (const auto& c : cases) EXPECT_EQ(ini.GetInt("OPT", c.key, 99), c.expected) << c.key;
}

// The size works like a C buffer length: 5 leaves room for four characters plus the terminator and
// 11 fits all ten; for Name, 3 keeps two é of two UTF-8 bytes each, so the cut counts characters.
// The default is cut the same way.
TEST(IniFile, StringIsCutToTheBuffer) {
    const IniFile ini = Parse("[OPT]\nTitle=abcdefghij\nName=\xC3\xA9\xC3\xA9\xC3\xA9\n");
    EXPECT_EQ(ini.GetString("OPT", "Title", "", 5), "abcd");
    EXPECT_EQ(ini.GetString("OPT", "Title", "", 11), "abcdefghij");
    EXPECT_EQ(ini.GetString("OPT", "Name", "", 3), "\xC3\xA9\xC3\xA9"); // characters, not bytes
    EXPECT_EQ(ini.GetString("OPT", "Missing", "fallback", 4), "fal");
}

// All four byte strings must decode to the same UTF-8 text. FF FE marks UTF-16LE, EF BB BF marks
// UTF-8 and is dropped, and bytes that are not valid UTF-8 (E9 before t) are read as Windows-1252,
// where E9 is é.
TEST(IniFile, EncodingsOfTheFile) {
    const std::string utf8 = "[OPT]\nTitle=Souris \xC3\xA9t\xC3\xA9\n";
    std::string utf16le = "\xFF\xFE";
    // Each ASCII character followed by a zero byte builds the UTF-16LE text by hand.
    for (char c : std::string("[OPT]\nTitle=Souris ")) utf16le += std::string{c, '\0'};
    // The explicit length 8 is needed because the literal holds zero bytes, where a plain C string
    // would end.
    utf16le += std::string("\xE9\0t\0\xE9\0\n\0", 8);
    struct Case {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"utf-8", utf8},
        {"utf-8 with mark", "\xEF\xBB\xBF" + utf8},
        {"utf-16le", utf16le},
        {"windows-1252", "[OPT]\nTitle=Souris \xE9t\xE9\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Parse(c.bytes).GetString("OPT", "Title", "", 260), "Souris \xC3\xA9t\xC3\xA9") << c.name;
}

// A failed Load returns false and the object answers with defaults; a later Load on the same
// object replaces that state.
TEST(IniFile, MissingFileReadsAsEmpty) {
    IniFile ini;
    EXPECT_FALSE(ini.Load("/nonexistent/cfg.ini"));
    EXPECT_EQ(ini.GetInt("OPT", "Debug", 3), 3);

    const std::string path = (std::filesystem::temp_directory_path() / "vorla-ini-test.ini").string();
    std::ofstream(path) << "[OPT]\nDebug=1\n";
    EXPECT_TRUE(ini.Load(path));
    EXPECT_EQ(ini.GetInt("OPT", "Debug", 3), 1);
    // Removes the temporary file so repeated runs start without it.
    std::remove(path.c_str());
}

} // namespace
