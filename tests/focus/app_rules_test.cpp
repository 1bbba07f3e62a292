// The rules file: its text both ways, what a person may get wrong in it,
// which rule decides for a program in front, and a broken file kept aside.
#include "focus/AppRules.h"
#include "platform/FileAccess.h"

#include "../support/TestFolder.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace vorla;

namespace {

// Comparators handed to ProfileForProgram: ExactNames behaves like Linux file names, NoCaseNames
// folds case as on Windows.
bool ExactNames(const std::string& a, const std::string& b) { return a == b; }
bool NoCaseNames(const std::string& a, const std::string& b) {
    // Different lengths never match; each char is cast to unsigned char before tolower, since a
    // negative value would be undefined behaviour.
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

} // namespace

TEST(AppRules, TextRoundTrip) {
    AppRules rules;
    // The third name has spaces and " = 2" inside it, and the round trip must return it unchanged.
    rules.rules = {{RuleKind::Program, "game.exe", 3}, {RuleKind::Class, "firefox", 2},
                   {RuleKind::Program, "my game = 2", 5}};
    rules.other = 1;
    const std::string text = FormatAppRules(rules);
    EXPECT_NE(text.find("program game.exe = 3\n"), std::string::npos) << text;
    EXPECT_NE(text.find("other = 1\n"), std::string::npos) << text;
    AppRules back;
    std::string error;
    ASSERT_TRUE(ParseAppRules(text, back, error)) << error;
    EXPECT_EQ(back, rules);

    // kLeaveProfile as the catch-all also survives formatting and parsing.
    rules.other = kLeaveProfile;
    ASSERT_TRUE(ParseAppRules(FormatAppRules(rules), back, error)) << error;
    EXPECT_EQ(back, rules);
}

TEST(AppRules, ParseTable) {
    struct Case {
        const char* text;
        bool ok;
        const char* errorPart; // for a refusal: a part of the message (with the line)
    };
    // Blank lines, comment lines and CRLF endings parse, spaces around words are trimmed, and each
    // refusal names its line and what is wrong.
    const Case cases[] = {
        {"", true, ""},
        {"# only a comment\n\n   \n", true, ""},
        {"program a = 1\r\nclass B c = 5\r\nother = leave\r\n", true, ""},
        {"  program   spaced name.exe   =   4  ", true, ""},
        {"program a = 6\n", false, "line 1: \"6\" is not a profile 1-5"},
        {"program a = 0\n", false, "line 1"},
        {"\nprogram a\n", false, "line 2: \"program a\" has no \"= PROFILE\""},
        {"program = 1\n", false, "program without a name"},
        {"window a = 1\n", false, "\"window\" is not program, class or other"},
        {"other = 3\nother = leave\n", false, "line 2: \"other\" is given twice"},
        {"other = never\n", false, "not a profile 1-5 or leave"},
        {"class Firefox = 1\nclass firefox = 2\n", false, "line 2: class firefox is given twice"},
        {"program a = 12\n", false, "\"12\""},
    };
    for (const Case& c : cases) {
        AppRules rules;
        // other starts at 4, so a refusal must reset the whole AppRules to its default, not only
        // empty the list.
        rules.other = 4;
        std::string error;
        EXPECT_EQ(ParseAppRules(c.text, rules, error), c.ok) << c.text;
        if (c.ok) continue;
        EXPECT_NE(error.find(c.errorPart), std::string::npos) << c.text << " -> " << error;
        EXPECT_EQ(rules, AppRules{}) << "a refused text leaves no rules behind: " << c.text;
    }
}

TEST(AppRules, WhichRuleDecides) {
    AppRules rules;
    // The class rule for Firefox comes first, yet the first case shows the program rule
    // firefox-esr still wins.
    rules.rules = {{RuleKind::Class, "Firefox", 2}, {RuleKind::Program, "firefox-esr", 4},
                   {RuleKind::Program, "Game.exe", 3}, {RuleKind::Class, "steam_app_42", 5}};
    rules.other = kLeaveProfile;
    struct Case {
        FocusedProgram program;
        NamesEqual names;
        int profile;
        const char* why;
    };
    const Case cases[] = {
        // The executable counts before the class.
        {{"/usr/lib/firefox-esr/firefox-esr", "Firefox", 1}, ExactNames, 4, "program firefox-esr"},
        // A class matches whatever its letter case (X11 and Wayland spell them differently).
        {{"/usr/bin/other", "firefox", 1}, ExactNames, 2, "class Firefox"},
        {{"", "STEAM_APP_42", 0}, ExactNames, 5, "class steam_app_42"},
        // File names by the file system's rule: Windows folds case, Linux does not.
        {{"C:\\Games\\GAME.EXE", "", 7}, NoCaseNames, 3, "program Game.exe"},
        {{"/opt/games/GAME.EXE", "", 7}, ExactNames, kLeaveProfile, "leaves"},
        // A path is not a file name: only the last part counts.
        {{"/opt/Game.exe/other", "", 7}, ExactNames, kLeaveProfile, "leaves"},
        {{"", "", 0}, ExactNames, kLeaveProfile, "leaves"},
    };
    for (const Case& c : cases) {
        std::string why;
        EXPECT_EQ(ProfileForProgram(rules, c.program, &why, c.names), c.profile) << c.program.path << c.program.appClass;
        EXPECT_NE(why.find(c.why), std::string::npos) << why;
    }
    // Once other is set, a program that no rule names gets that profile.
    rules.other = 1;
    std::string why;
    EXPECT_EQ(ProfileForProgram(rules, {"/usr/bin/xterm", "XTerm", 1}, &why, ExactNames), 1);
    EXPECT_NE(why.find("every other program -> profile 1"), std::string::npos) << why;
}

TEST(AppRules, AddReplaceRemove) {
    AppRules rules;
    std::string error;
    // Names are trimmed, so the third call replaces the first rule instead of adding one.
    ASSERT_TRUE(SetAppRule(rules, RuleKind::Program, " game.exe ", 3, error));
    ASSERT_TRUE(SetAppRule(rules, RuleKind::Class, "firefox", 2, error));
    ASSERT_TRUE(SetAppRule(rules, RuleKind::Program, "game.exe", 5, error)); // replaces
    ASSERT_EQ(rules.rules.size(), 2u);
    EXPECT_EQ(rules.rules[0], (AppRule{RuleKind::Program, "game.exe", 5}));
    ASSERT_TRUE(SetAppRule(rules, RuleKind::Class, "FIREFOX", 1, error)); // classes fold case
    EXPECT_EQ(rules.rules.size(), 2u);

    const struct {
        RuleKind kind;
        const char* name;
        int profile;
    } refused[] = {{RuleKind::Program, "a", 0}, {RuleKind::Program, "a", 6}, {RuleKind::Program, "  ", 1},
                   {RuleKind::Program, "a\nb", 1}, {RuleKind::Program, "/usr/bin/a", 1}, {RuleKind::Class, "#x", 1}};
    for (const auto& r : refused) {
        error.clear();
        EXPECT_FALSE(SetAppRule(rules, r.kind, r.name, r.profile, error)) << r.name;
        EXPECT_FALSE(error.empty());
    }
    EXPECT_EQ(rules.rules.size(), 2u);
    // Removal folds class case and finds the FIREFOX rule; the second call finds nothing left.
    EXPECT_TRUE(RemoveAppRule(rules, RuleKind::Class, "Firefox"));
    EXPECT_FALSE(RemoveAppRule(rules, RuleKind::Class, "firefox"));
    EXPECT_FALSE(RemoveAppRule(rules, RuleKind::Class, "game.exe")); // a program rule is not a class rule
    EXPECT_EQ(rules.rules.size(), 1u);
}

TEST(AppRulesFile, SavedReadAndABrokenFileKeptAside) {
    const auto dir = testsupport::TestFolder("vorla-apprules-");
    const std::string data = dir.string() + "/";
    // A missing file is no problem: exists is false and problem is empty.
    AppRulesFile missing = LoadAppRules(data, true);
    EXPECT_FALSE(missing.exists);
    EXPECT_TRUE(missing.problem.empty());

    AppRules rules;
    std::string error;
    ASSERT_TRUE(SetAppRule(rules, RuleKind::Program, "game", 3, error));
    ASSERT_TRUE(SaveAppRules(data, rules, error)) << error;
    AppRulesFile read = LoadAppRules(data, true);
    EXPECT_TRUE(read.exists);
    EXPECT_TRUE(read.problem.empty()) << read.problem;
    EXPECT_EQ(read.rules, rules);

    // A broken file: named with its line; without setAside left where it is.
    { std::ofstream(dir / kAppRulesFile, std::ios::binary) << "program game = 3\nprogram tool = nine\n"; }
    AppRulesFile broken = LoadAppRules(data, false);
    EXPECT_NE(broken.problem.find("line 2"), std::string::npos) << broken.problem;
    EXPECT_TRUE(broken.rules.rules.empty());
    EXPECT_TRUE(broken.keptAs.empty());
    EXPECT_TRUE(PathEntryExists(data + kAppRulesFile));

    // With setAside: moved to apps.txt.bad, then .bad.2, content kept.
    AppRulesFile first = LoadAppRules(data, true);
    // With setAside the broken file becomes apps.txt.bad; the next broken file becomes
    // apps.txt.bad.2, and the first copy is left untouched.
    EXPECT_EQ(first.keptAs, data + "apps.txt.bad");
    EXPECT_NE(first.problem.find("kept as"), std::string::npos) << first.problem;
    EXPECT_FALSE(PathEntryExists(data + kAppRulesFile));
    EXPECT_EQ(testsupport::FileText(dir / "apps.txt.bad"), "program game = 3\nprogram tool = nine\n");
    { std::ofstream(dir / kAppRulesFile, std::ios::binary) << "nonsense\n"; }
    EXPECT_EQ(LoadAppRules(data, true).keptAs, data + "apps.txt.bad.2");
    EXPECT_EQ(testsupport::FileText(dir / "apps.txt.bad"), "program game = 3\nprogram tool = nine\n");
}
