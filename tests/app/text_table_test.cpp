#include "start/SessionStartSwitch.h"
#include "app/TextTable.h"

#include <gtest/gtest.h>

#include <set>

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
    for (const std::string& key : OwnTextKeys()) EXPECT_FALSE(Text(key).empty()) << key;
    // The English texts the program falls back on are the bundled ones.
    EXPECT_EQ(Text("tc_session_start"), kSessionStartText);
    EXPECT_EQ(Text("tc_session_start_failed"), kSessionStartFailedText);
    EXPECT_LE(Text("tc_title").size(), 29u);
}

} // namespace
