// vorlactl config against product folders: the bundled one, and variants
// with mistakes, as a product maker would check them.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/support/RunCommand.h"

namespace fs = std::filesystem;

namespace {

using CmdResult = testsupport::CommandResult;

// Runs the config subcommand through the shell with its stderr discarded, so the result's output
// holds only what vorlactl printed to stdout; the arguments are pasted in unquoted, so a path with
// spaces must carry its own quotes.
CmdResult Vorlactl(const std::string& args) {
    return testsupport::RunCommand(std::string(VORLA_BIN_DIR) + "/vorlactl config " + args + " 2>/dev/null");
}

// Builds one message box as the JSON output prints it, for example Box("Error", "Wrong rect num")
// gives {"caption": "Error", "text": "Wrong rect num"}; neither argument is escaped.
std::string Box(const char* caption, const std::string& text) {
    return std::string("{\"caption\": \"") + caption + "\", \"text\": \"" + text + "\"}";
}

// Every needle appears, in this order.
void ExpectInOrder(const std::string& out, const std::vector<std::string>& needles) {
    // Each search starts just past the previous match, so two needles can't match the same text
    // and a needle that appears only earlier fails.
    size_t at = 0;
    for (const std::string& n : needles) {
        const size_t found = out.find(n, at);
        // An ASSERT inside a helper returns only from the helper, so a missing needle stops the
        // checks of the later ones but not the test; the output is cut to 2000 characters to keep
        // the failure message short.
        ASSERT_NE(found, std::string::npos) << n << "\nin:\n" << out.substr(0, 2000);
        at = found + n.size();
    }
}

class ConfigCommand : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name keep parallel runs and separate tests in different
        // folders.
        root = fs::temp_directory_path() / ("vorla-config-cmd-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        fs::create_directories(root);
        // Per-user folders are moved under root, so whatever vorlactl resolves from them stays out
        // of the real home.
        setenv("HOME", root.c_str(), 1);
        setenv("XDG_DATA_HOME", (root / "data").c_str(), 1);
        setenv("XDG_DESKTOP_DIR", (root / "desktop").c_str(), 1);
    }
    void TearDown() override { fs::remove_all(root); }

    // A product folder with the fixture as cfg.ini and the bundled texts.
    std::string Variant(const std::string& fixture) {
        const fs::path dir = root / fixture;
        fs::create_directories(dir);
        // copy_file fails when the target exists, so each fixture can make only one variant per
        // test.
        fs::copy_file(std::string(VORLA_TEST_DATA) + "/config/" + fixture, dir / "cfg.ini");
        fs::copy_file(std::string(VORLA_SOURCE_DIR) + "/product/text.xml", dir / "text.xml");
        return dir.string();
    }
    fs::path root;
};

TEST_F(ConfigCommand, TheBundledProductHasNoMessage) {
    const CmdResult r = Vorlactl("--json --app-dir " + std::string(VORLA_SOURCE_DIR) + "/product");
    EXPECT_EQ(r.status, 0);
    ExpectInOrder(r.out, {"\"ok\": true", "\"messages\": []", "\"warnings\": []",
                          "\"texts_empty\": [\"tc_ex3\", \"tc_ex4\"]", "\"OPT\": {", "\"Debug\": 0",
                          "\"ThreeClickGun\": 1", "\"FW15\": false", "\"derived\": {", "\"Title\": \"Vorla Gaming Mouse\"",
                          "\"sensors\": [", "\"slot\": 1", "\"current_sensor\": 12368", "\"catalogue\": {",
                          "\"default_buttons\": ["});

    // Without --app-dir, vorlactl reads its own folder.
    const CmdResult fromBin = Vorlactl(""); // its own folder: build/bin holds the same product
    EXPECT_EQ(fromBin.status, 0);
    EXPECT_NE(fromBin.out.find("configuration usable"), std::string::npos);
}

TEST_F(ConfigCommand, VariantsPrintTheirMessagesInOrder) {
    struct Case {
        const char* fixture;
        int status;
        std::vector<std::string> expected;
    } cases[] = {
        {"broken_variant.ini", 1,
         {"\"ok\": false", "\"failure\": \"no definition among SENSOR_1..10 for Sensor 0x3360\"",
          Box("Error", "Wrong rect num"), Box("Error", "Macro Protocol is unknown"), Box("Error", "Psd value error"),
          Box("Warning", "DPI != DM."), Box("Warning", "pSensorCfg is null"),
          Box("Error", "     Data Init failed.     "), "\"PSD\": \"none\""}},
        {"warnings_variant.ini", 0,
         {"\"ok\": true", Box("Warning", "Wrong default dpi value: 1100"), Box("Warning", "DC != DM."),
          Box("Error", "Key num to small"), Box("Error", "Mark value error"),
          // ExKey1.. are 0 and the bundled texts name them
          "ExKey1=0, but the menu offers tc_ex1 (\\\"Turbo\\\")", "ExKey2=0, but the menu offers tc_ex2",
          "\"current_sensor\": 12368"}},
        {"bad_sensor_variant.ini", 1,
         {"\"ok\": false", "KM 7", "\"messages\": [", Box("Error", "     Data Init failed.     ") + "\n  ]"}},
    };
    for (const auto& c : cases) {
        const CmdResult r = Vorlactl("--json --app-dir " + Variant(c.fixture));
        EXPECT_EQ(r.status, c.status) << c.fixture;
        ExpectInOrder(r.out, c.expected);
    }
}

TEST_F(ConfigCommand, PlainTextAndUsage) {
    // The --app-dir=value form is accepted as well; the plain-text report gives the message count
    // and prefixes each message with its caption.
    const CmdResult text = Vorlactl("--app-dir=" + Variant("broken_variant.ini"));
    EXPECT_EQ(text.status, 1);
    ExpectInOrder(text.out, {"configuration FAILED", "[messages] 6", "Error: Wrong rect num", "[OPT]", "Sensor"});

    // The single quotes keep the space in the path as one argument.
    const CmdResult missing = Vorlactl("--app-dir '" + (root / "nothing here").string() + "'");
    EXPECT_EQ(missing.status, 1);

    // Usage errors exit with 2, apart from 1 for a product folder that fails.
    EXPECT_EQ(Vorlactl("--bogus").status, 2);
    EXPECT_EQ(Vorlactl("--app-dir").status, 2);
    const CmdResult help = Vorlactl("--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("exit status"), std::string::npos);
}

} // namespace
