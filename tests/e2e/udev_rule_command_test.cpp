// vorlactl udev-rule against the bundled product folder and variants: the
// rule names the product folder's vendor with every product id discovery
// tries, and nothing else.
#include "tests/support/RunCommand.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;
using testsupport::RunCommand;

namespace {

// Builds the exact rule line expected for one vendor and product id, written as four lowercase hex
// digits; VID=1133 is 046d and PID=49277 is c07d.
std::string Line(const char* vid, const char* pid) {
    return std::string("KERNEL==\"hidraw*\", SUBSYSTEM==\"hidraw\", ATTRS{idVendor}==\"") + vid +
           "\", ATTRS{idProduct}==\"" + pid + "\", TAG+=\"uaccess\"";
}

// Blank lines and lines starting with '#' are dropped, so only the rule lines are compared, in the
// order they were printed.
std::vector<std::string> RuleLines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line[0] != '#') out.push_back(line);
    return out;
}

class UdevRuleCommand : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() /
               ("vorla-udev-rule-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(root);
        fs::create_directories(root);
    }
    void TearDown() override { fs::remove_all(root); }

    // A product variant: the bundled cfg.ini with `opt` before its own OPT
    // lines (the reader keeps the first of a key).
    std::string Variant(const std::string& name, const std::string& opt) {
        const fs::path dir = root / name;
        fs::create_directories(dir);
        std::ifstream in(VORLA_SOURCE_DIR "/product/cfg.ini");
        std::stringstream all;
        all << in.rdbuf();
        std::string text = all.str();
        const size_t at = text.find("[OPT]\n");
        // The text is inserted right after the six characters of "[OPT]\n"; if there is no such
        // section, a new one holding opt is put at the start of the file.
        text.insert(at == std::string::npos ? 0 : at + 6, at == std::string::npos ? "[OPT]\n" + opt : opt);
        std::ofstream(dir / "cfg.ini") << text;
        return dir.string();
    }

    fs::path root;
};

} // namespace

TEST_F(UdevRuleCommand, OneLinePerProductIdTried) {
    struct Case {
        const char* what;
        std::string appDir; // empty: vorlactl's own folder
        std::vector<std::string> lines;
    } cases[] = {
        {"the bundled product", "", {Line("3c5e", "2e41"), Line("3c5e", "0063")}},
        {"another vendor and product id", Variant("other", "VID=1133\nPID=49277\n"),
         {Line("046d", "c07d"), Line("046d", "2e41"), Line("046d", "0063")}},
        {"a built-in product id is named once", Variant("builtin", "PID=99\n"),
         {Line("3c5e", "2e41"), Line("3c5e", "0063")}},
    };
    for (const Case& c : cases) {
        const std::string args = c.appDir.empty() ? "" : " --app-dir " + testsupport::Quoted(c.appDir);
        // stderr is merged into the output, so any extra line that isn't a comment makes the list
        // comparison fail.
        const auto r = RunCommand(VORLA_BIN_DIR "/vorlactl udev-rule" + args + " 2>&1");
        EXPECT_EQ(r.status, 0) << c.what << "\n" << r.out;
        EXPECT_EQ(RuleLines(r.out), c.lines) << c.what << "\n" << r.out;
    }
}

TEST_F(UdevRuleCommand, RefusesWhatItCannotMakeARuleFrom) {
    // An empty folder has no cfg.ini to read, which gives exit status 1.
    fs::create_directories(root / "empty");
    struct Case {
        std::string args;
        int status;
        const char* says;
    } cases[] = {
        {"--app-dir " + (root / "empty").string(), 1, "the product folder cannot be read"},
        {"extra", 2, "unexpected argument 'extra'"},
        {"--app-dir", 2, "--app-dir needs a value"},
        {"--output x", 2, "unknown option '--output'"},
        {"--help", 0, "sudo tee /etc/udev/rules.d/70-vorla-mouse.rules"},
    };
    for (const Case& c : cases) {
        const auto r = RunCommand(VORLA_BIN_DIR "/vorlactl udev-rule " + c.args + " 2>&1");
        EXPECT_EQ(r.status, c.status) << c.args << "\n" << r.out;
        EXPECT_NE(r.out.find(c.says), std::string::npos) << c.args << "\n" << r.out;
        // A refusal must print no rule line, so nothing unusable can be piped into a rules file.
        if (c.status != 0) {
            EXPECT_EQ(r.out.find("KERNEL=="), std::string::npos) << c.args << "\n" << r.out;
        }
    }
}
