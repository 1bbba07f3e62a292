/*
 * Loads XML text files saved in several encodings and checks the parsed elements. It covers
 * decoded character references, kept whitespace, sibling lookup and null elements, and failure on
 * broken or missing input. It then checks encoding detection directly through DecodeXml, which
 * reports the encoding found, whether a byte order mark was present and the text converted to
 * UTF-8, plus the UTF-8 validity check.
 */
#include "markup/MarkupDocument.h"
#include "base/Utf.h"
#include "markup/TextEncoding.h"

#include <gtest/gtest.h>

using namespace vorla;

namespace {

// Test files live under the text folder of the test data directory set at build time.
std::string Data(const std::string& name) { return std::string(VORLA_TEST_DATA) + "/text/" + name; }

const std::string kCafeEuro = "Caf\xC3\xA9 \xE2\x82\xAC";

TEST(MarkupDocument, EncodingsOfTheFile) {
    const char* const files[] = {"utf8.xml", "utf8_bom.xml", "utf16le.xml", "utf16be.xml",
                                 "windows1252.xml", "latin1.xml", "no_declaration_ansi.xml"};
    for (const char* file : files) {
        MarkupDocument doc;
        ASSERT_TRUE(doc.LoadFile(Data(file))) << file << ": " << doc.Error();
        EXPECT_EQ(doc.Root().Name(), "language") << file;
        // Each file holds the same document in a different encoding, so all of them must yield the
        // same UTF-8 text.
        EXPECT_EQ(doc.Root().Child("config").Child("tc_ok").Text(), kCafeEuro) << file;
    }
}

TEST(MarkupDocument, TextWithReferencesDecoded) {
    MarkupDocument doc;
    ASSERT_TRUE(doc.LoadFile(Data("entities.xml")));
    const MarkupElement config = doc.Root().Child("config");
    // Entity and numeric character references come back decoded, including escaped angle brackets.
    EXPECT_EQ(config.Child("tc_ok").Text(), "Save & exit \xE2\x98\xBA <now>");
    EXPECT_EQ(config.Child("tc_cancel").Text(), "a <b> c");
    EXPECT_EQ(config.Child("tc_msg35").Text(), "Profile "); // blanks are part of the text
    EXPECT_EQ(config.Child("tc_tips").Text(), "  ");
    EXPECT_EQ(config.Child("tc_missing").Text(), "");
    // A missing child gives a null element that is false and whose text is empty.
    EXPECT_FALSE(config.Child("tc_missing"));
}

TEST(MarkupDocument, SiblingsAndNullElements) {
    MarkupDocument doc;
    ASSERT_TRUE(doc.LoadFile(Data("two_configs.xml")));
    const MarkupElement first = doc.Root().Child("config");
    const MarkupElement second = first.NextSibling("config");
    EXPECT_EQ(first.Child("tc_ok").Text(), "First");
    EXPECT_EQ(second.Child("tc_ok").Text(), "Second");
    // NextSibling only matches elements with the given name, and runs out after the second config.
    EXPECT_FALSE(second.NextSibling("config"));
    const MarkupElement none;
    // A default-made element is null, and asking it for a child, text or name gives empty results.
    EXPECT_FALSE(none.Child("config"));
    EXPECT_EQ(none.Text(), "");
    EXPECT_EQ(none.Name(), "");
}

TEST(MarkupDocument, UnreadableOrBrokenFiles) {
    const char* const bad[] = {"broken.xml", "does_not_exist.xml"};
    for (const char* file : bad) {
        MarkupDocument doc;
        EXPECT_FALSE(doc.LoadFile(Data(file))) << file;
        // Both a file that does not parse and a file that does not exist fail, and each leaves an
        // error message and a null root.
        EXPECT_FALSE(doc.Error().empty()) << file;
        EXPECT_FALSE(doc.Root()) << file;
    }
    MarkupDocument doc;
    EXPECT_FALSE(doc.Parse(""));
    // The same two bytes that the detection cases below treat as a UTF-16LE mark are not a
    // document on their own.
    EXPECT_FALSE(doc.Parse("\xFF\xFE"));
}

TEST(TextEncoding, Detection) {
    struct Case {
        const char* name;
        std::string bytes;
        TextEncoding encoding;
        bool mark;
        std::string utf8;
    } cases[] = {
        {"plain ascii", "<a/>", TextEncoding::Utf8, false, "<a/>"},
        {"utf-8 mark", "\xEF\xBB\xBF<a/>", TextEncoding::Utf8, true, "<a/>"},
        {"utf-16le mark", std::string("\xFF\xFE<\0a\0/\0>\0", 10), TextEncoding::Utf16LE, true, "<a/>"},
        {"utf-16be mark", std::string("\xFE\xFF\0<\0a\0/\0>", 10), TextEncoding::Utf16BE, true, "<a/>"},
        {"utf-16le without mark", std::string("<\0?\0x\0", 6), TextEncoding::Utf16LE, false, "<?x"},
        {"declared latin-1", "<?xml encoding='latin1'?>\xE9", TextEncoding::Windows1252, false,
         "<?xml encoding='latin1'?>\xC3\xA9"},
        {"declared utf-8", "<?xml version=\"1.0\" encoding = \"utf-8\"?>\xC3\xA9", TextEncoding::Utf8, false,
         "<?xml version=\"1.0\" encoding = \"utf-8\"?>\xC3\xA9"},
        {"undeclared, invalid utf-8", "\x80\x9F\x81", TextEncoding::Windows1252, false, "\xE2\x82\xAC\xC5\xB8\xEF\xBF\xBD"},
    };
    // A mark is dropped from the output. UTF-16LE without a mark is still detected from its zero
    // bytes, and a declared latin1 is read as Windows-1252. With no mark and no declaration, bytes
    // that are not valid UTF-8 are also read as Windows-1252.
    for (const auto& c : cases) {
        const DecodedText d = DecodeXml(c.bytes);
        EXPECT_EQ(d.encoding, c.encoding) << c.name;
        EXPECT_EQ(d.hadByteOrderMark, c.mark) << c.name;
        EXPECT_EQ(d.utf8, c.utf8) << c.name;
    }
    EXPECT_TRUE(IsValidUtf8("\xC3\xA9\xF0\x9F\x98\x80"));
    // A sequence cut short fails the check.
    EXPECT_FALSE(IsValidUtf8("\xC3"));
    EXPECT_FALSE(IsValidUtf8("\xC0\xAF")); // overlong
    EXPECT_FALSE(IsValidUtf8("\xED\xA0\x80")); // surrogate
}

} // namespace
