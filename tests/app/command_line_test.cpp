// vorla's command line: what it asks for, and whether a display is there.
#include "app/CommandLine.h"

#include <gtest/gtest.h>

#include <map>

using namespace vorla;
using Action = VorlaCommandLine::Action;

// The cases cover help and version, the screenshot and check-access options that need a file, the
// platform option with one or two dashes, and other options that are passed through.
TEST(CommandLine, Parsing) {
    struct Case {
        std::vector<std::string> args;
        Action action;
        std::string screenshot, platform;
    } cases[] = {
        {{}, Action::Run, "", ""},
        {{"--help"}, Action::Help, "", ""},
        {{"-h"}, Action::Help, "", ""},
        {{"--version"}, Action::Version, "", ""},
        {{"--screenshot", "w.png"}, Action::Run, "w.png", ""},
        {{"--screenshot", "w.png", "--help"}, Action::Help, "w.png", ""}, // help wins whatever comes first
        {{"--screenshot"}, Action::UsageError, "", ""},                  // the file is missing
        {{"--screenshot", "--version"}, Action::UsageError, "", ""},
        {{"--screenshot", ""}, Action::UsageError, "", ""},
        {{"-platform", "offscreen"}, Action::Run, "", "offscreen"},     // the window system's own option
        {{"--platform", "xcb", "--screenshot", "w.png"}, Action::Run, "w.png", "xcb"},
        {{"-style", "fusion", "-reverse"}, Action::Run, "", ""},        // others are left to it
        {{"--tray"}, Action::Run, "", ""},
        {{"--check-access"}, Action::UsageError, "", ""}, // the file is missing
        {{"--check-access", "--tray"}, Action::UsageError, "", ""},
    };
    // `all` joins the arguments with trailing spaces and labels each failed expectation with them.
    for (const Case& c : cases) {
        const VorlaCommandLine cl = ParseVorlaCommandLine(c.args);
        std::string all;
        for (const auto& a : c.args) all += a + " ";
        EXPECT_EQ(int(cl.action), int(c.action)) << all;
        // For a usage error, only the presence of an error text is checked; screenshot and
        // platform are not compared.
        if (c.action == Action::UsageError) {
            EXPECT_FALSE(cl.error.empty()) << all;
            continue;
        }
        EXPECT_EQ(cl.screenshot, c.screenshot) << all;
        EXPECT_EQ(cl.platform, c.platform) << all;
        // tray is expected exactly when --tray appears in the joined arguments.
        EXPECT_EQ(cl.tray, all.find("--tray") != std::string::npos) << all;
    }
    // Checked outside the table, whose cases have no column for checkAccess.
    const VorlaCommandLine check = ParseVorlaCommandLine({"--check-access", "access.txt"});
    EXPECT_EQ(int(check.action), int(Action::Run));
    EXPECT_EQ(check.checkAccess, "access.txt");
}

// ReachesDisplay gets the environment as a lookup function, so each case supplies its own
// variables without touching the process environment.
TEST(CommandLine, DisplayIsThere) {
    struct Case {
        const char* what;
        std::map<std::string, std::string> env;
        std::string platformOption;
        bool reaches;
    } cases[] = {
        {"nothing", {}, "", false},
        {"X", {{"DISPLAY", ":0"}}, "", true},
        {"Wayland", {{"WAYLAND_DISPLAY", "wayland-0"}}, "", true},
        {"offscreen asked for", {{"QT_QPA_PLATFORM", "offscreen"}}, "", true},
        {"xcb asked for without X", {{"QT_QPA_PLATFORM", "xcb"}, {"WAYLAND_DISPLAY", "wayland-0"}}, "", false},
        {"xcb with options and X", {{"QT_QPA_PLATFORM", "xcb:nograb"}, {"DISPLAY", ":1"}}, "", true},
        {"a list falls back to offscreen", {{"QT_QPA_PLATFORM", "xcb;offscreen"}}, "", true},
        {"the option beats the variable", {{"QT_QPA_PLATFORM", "offscreen"}}, "xcb", false},
        {"-platform offscreen", {}, "offscreen", true},
        {"empty DISPLAY is none", {{"DISPLAY", ""}}, "", false},
    };
    for (const Case& c : cases) {
        // A missing variable reads as empty, the same as one set to empty, which the last case
        // relies on.
        const auto env = [&c](const std::string& name) {
            const auto it = c.env.find(name);
            return it == c.env.end() ? std::string() : it->second;
        };
        VorlaCommandLine cl;
        // Only the platform option is set; the rest of the command line keeps its defaults.
        cl.platform = c.platformOption;
        EXPECT_EQ(ReachesDisplay(cl, env), c.reaches) << c.what;
    }
}
