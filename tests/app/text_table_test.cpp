#include "start/SessionStartSwitch.h"
#include "app/TextTable.h"
#include "markup/MarkupDocument.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <vector>

using namespace vorla;

namespace {

std::string Data(const std::string& name) { return std::string(VORLA_TEST_DATA) + "/text/" + name; }

class TextTableTest : public ::testing::Test {
protected:
    void TearDown() override { ClearTexts(); }
};

TEST_F(TextTableTest, TwoHundredAndSixKeys) {
    const auto& keys = TextKeys();
    EXPECT_EQ(keys.size(), 206u);
    EXPECT_EQ(std::set<std::string>(keys.begin(), keys.end()).size(), 206u);
    EXPECT_EQ(keys.front(), "tc_title");
    EXPECT_EQ(keys[180], "tc_chiji1");
    EXPECT_EQ(keys[200], "tc_chiji21");
    EXPECT_EQ(keys[201], "tc_ex1");
    EXPECT_EQ(keys.back(), "tc_ex5");
}

TEST_F(TextTableTest, LookupRules) {
    struct Case {
        const char* file;
        bool loads;
        const char* ok;
        const char* cancel;
        const char* tips;
    } cases[] = {
        {"only_ok.xml", true, "Fine", "", ""},
        {"no_config.xml", true, "", "", ""},              // no "config" element: nothing
        {"two_configs.xml", true, "First", "", ""},       // only the first "config" is searched
        {"nested.xml", true, "Outer", "Inner", "Innermost"}, // a missing key is looked for further in
        {"broken.xml", false, "", "", ""},
        {"missing.xml", false, "", "", ""},
    };
    for (const auto& c : cases) {
        SetText("tc_ok", "left over from before");
        EXPECT_EQ(LoadTexts(Data(c.file)), c.loads) << c.file;
        EXPECT_EQ(Text("tc_ok"), c.ok) << c.file;
        EXPECT_EQ(Text("tc_cancel"), c.cancel) << c.file;
        EXPECT_EQ(Text("tc_tips"), c.tips) << c.file;
        EXPECT_EQ(Text("tc_title"), "") << c.file;
    }
}

TEST_F(TextTableTest, IndexedKeysAndExactTexts) {
    ASSERT_TRUE(LoadTexts(Data("entities.xml")));
    EXPECT_EQ(Text("tc_chiji7"), "Sight");
    EXPECT_EQ(Text("tc_ex5"), "Five");
    EXPECT_EQ(Text("tc_msg35"), "Profile ");
    EXPECT_EQ(Text("tc_ok"), "Save & exit \xE2\x98\xBA <now>");
    EXPECT_EQ(Text("not_a_key"), "");
}

TEST_F(TextTableTest, TheBundledLanguageFileHasEveryText) {
    ASSERT_TRUE(LoadTexts(std::string(VORLA_SOURCE_DIR) + "/product/text.xml"));
    // Every text but two: the bundled product names only the extended keys it
    // has values for (`vorlactl config` warns when the two disagree).
    for (const std::string& key : TextKeys())
        EXPECT_EQ(Text(key).empty(), key == "tc_ex3" || key == "tc_ex4") << key;
    // The English texts the program falls back on are the bundled ones.
    EXPECT_EQ(Text("tc_session_start"), kSessionStartText);
    EXPECT_EQ(Text("tc_session_start_failed"), kSessionStartFailedText);
    EXPECT_LE(Text("tc_title").size(), 29u);
}

// Every key the file has is loaded, by the lookup rule: a key no list of
// the program names, the first of two, an empty outer one over an inner one.
TEST_F(TextTableTest, EveryKeyOfTheFileIsLoaded) {
    ASSERT_TRUE(LoadTexts(Data("own_keys.xml")));
    EXPECT_EQ(Text("tc_new_message"), "A text no list of the program names");
    EXPECT_EQ(Text("tc_ok"), "Fine");
    EXPECT_EQ(Text("tc_cancel"), "");
    EXPECT_EQ(Text("tc_only_inner"), "Inner");
    EXPECT_EQ(LoadedTextKeys(), (std::vector<std::string>{"tc_new_message", "tc_ok", "tc_only_inner"}));
    for (const char* file : {"nested.xml", "entities.xml", "own_keys.xml"}) {
        ASSERT_TRUE(LoadTexts(Data(file)));
        MarkupDocument doc;
        ASSERT_TRUE(doc.LoadFile(Data(file)));
        for (const std::string& key : LoadedTextKeys()) EXPECT_EQ(Text(key), LookupText(doc, key)) << file << " " << key;
    }
}

// A text the code names is in the bundled language file: a key missing
// there would be empty on every screen. A quoted "tc_" word that is no key
// is the start of numbered keys ("tc_chiji" + n): the file has its first.
TEST_F(TextTableTest, EveryKeyTheCodeNamesIsInTheBundledFile) {
    ASSERT_TRUE(LoadTexts(std::string(VORLA_SOURCE_DIR) + "/product/text.xml"));
    MarkupDocument doc;
    ASSERT_TRUE(doc.LoadFile(std::string(VORLA_SOURCE_DIR) + "/product/text.xml"));
    auto inFile = [&](const std::string& key) {
        for (MarkupElement c = doc.Root().Child("config"); c; c = c.Child("config"))
            if (c.Child(key)) return true;
        return false;
    };
    const std::regex quoted("\"(tc_[A-Za-z0-9_]+)\"");
    std::set<std::string> named;
    for (const char* folder : {"app", "base", "buttons", "cli", "config", "device", "macro", "markup", "performance",
                               "platform", "profile", "resources", "ui"}) {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(std::string(VORLA_SOURCE_DIR) + "/" + folder)) {
            const std::string ext = entry.path().extension().string();
            if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
            std::ifstream in(entry.path());
            const std::string code((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            for (std::sregex_iterator m(code.begin(), code.end(), quoted), end; m != end; ++m) named.insert((*m)[1]);
        }
    }
    EXPECT_GT(named.size(), 150u);
    for (const std::string& key : named) EXPECT_TRUE(inFile(key) || inFile(key + "1")) << key;
}

} // namespace
