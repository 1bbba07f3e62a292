// The start with the session on Linux: the XDG autostart entry in a private
// configuration folder, written, read back, removed; where it goes without
// XDG_CONFIG_HOME; a system-wide entry of the same name turned off for the
// user; and what stands in the way of a write.
#include "platform/SessionStart.h"

#include "tests/support/TestFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

using namespace vorla;
using testsupport::FileText;
using testsupport::TestFolder;
namespace fs = std::filesystem;

namespace {

class SessionStartTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = TestFolder("vorla-session-start-");
        fs::create_directories(root / "home");
        fs::create_directories(root / "xdg");
        ::setenv("HOME", (root / "home").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
        ::setenv("XDG_CONFIG_DIRS", (root / "xdg").c_str(), 1);
    }
    void TearDown() override {
        for (const char* v : {"HOME", "XDG_CONFIG_HOME", "XDG_CONFIG_DIRS"}) ::unsetenv(v);
        fs::remove_all(root);
    }
    fs::path root;
    const StartCommand command{"/opt/Vorla 1.0/vorla", kTrayArgument};
};

TEST_F(SessionStartTest, WrittenReadBackRemoved) {
    const fs::path entry = root / "config" / "autostart" / "Vorla.desktop";
    EXPECT_EQ(SessionStartPlace("Vorla"), entry.string());
    EXPECT_TRUE(SessionStartCommand("Vorla").empty());

    std::string error;
    ASSERT_TRUE(SetSessionStart("Vorla", "Vorla Gaming Mouse", command, error)) << error;
    EXPECT_EQ(SessionStartCommand("Vorla"), command);
    const std::string text = FileText(entry);
    EXPECT_NE(text.find("Exec=\"/opt/Vorla 1.0/vorla\" --tray\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Name=Vorla Gaming Mouse\n"), std::string::npos) << text;
    // Written through a temporary file that is gone afterwards.
    EXPECT_EQ(std::distance(fs::directory_iterator(entry.parent_path()), fs::directory_iterator()), 1);

    // Written again over the old entry (another copy of the program).
    ASSERT_TRUE(SetSessionStart("Vorla", "Vorla Gaming Mouse", {"/usr/lib/vorla/vorla", "--tray"}, error)) << error;
    EXPECT_EQ(SessionStartCommand("Vorla"), (StartCommand{"/usr/lib/vorla/vorla", "--tray"}));

    ASSERT_TRUE(RemoveSessionStart("Vorla", error)) << error;
    EXPECT_FALSE(fs::exists(entry));
    EXPECT_TRUE(SessionStartCommand("Vorla").empty());
    EXPECT_TRUE(RemoveSessionStart("Vorla", error)) << "no entry is no error: " << error;
}

TEST_F(SessionStartTest, TheUsersConfigFolderWithoutXdgConfigHome) {
    for (const char* value : {"", "relative/config"}) { // neither names a folder
        SCOPED_TRACE(value);
        ::setenv("XDG_CONFIG_HOME", value, 1);
        const fs::path entry = root / "home" / ".config" / "autostart" / "Vorla.desktop";
        EXPECT_EQ(SessionStartPlace("Vorla"), entry.string());
        std::string error;
        ASSERT_TRUE(SetSessionStart("Vorla", "Vorla", command, error)) << error;
        EXPECT_TRUE(fs::is_regular_file(entry));
        EXPECT_EQ(SessionStartCommand("Vorla"), command);
        ASSERT_TRUE(RemoveSessionStart("Vorla", error)) << error;
        EXPECT_FALSE(fs::exists(entry));
    }
}

TEST_F(SessionStartTest, ASystemEntryIsTurnedOffForTheUser) {
    fs::create_directories(root / "xdg" / "autostart");
    std::ofstream(root / "xdg" / "autostart" / "Vorla.desktop") << "[Desktop Entry]\nType=Application\nExec=vorla --tray\n";
    EXPECT_EQ(SessionStartCommand("Vorla"), (StartCommand{"vorla", "--tray"}));
    std::string error;
    ASSERT_TRUE(RemoveSessionStart("Vorla", error)) << error;
    EXPECT_TRUE(SessionStartCommand("Vorla").empty());
    EXPECT_NE(FileText(root / "config" / "autostart" / "Vorla.desktop").find("Hidden=true"), std::string::npos);
    // And on again: the user's entry wins over the system's.
    ASSERT_TRUE(SetSessionStart("Vorla", "Vorla", command, error)) << error;
    EXPECT_EQ(SessionStartCommand("Vorla"), command);
}

TEST_F(SessionStartTest, WhatStandsInTheWay) {
    std::string error;
    // A file where the autostart folder belongs.
    fs::create_directories(root / "config");
    std::ofstream(root / "config" / "autostart") << "not a folder";
    EXPECT_FALSE(SetSessionStart("Vorla", "Vorla", command, error));
    EXPECT_NE(error.find("/config/autostart is not a folder"), std::string::npos) << error;
    EXPECT_EQ(FileText(root / "config" / "autostart"), "not a folder");
    fs::remove(root / "config" / "autostart");

    // A folder where the entry belongs: nothing is removed, the reason is said.
    fs::create_directories(root / "config" / "autostart" / "Vorla.desktop" / "inside");
    EXPECT_TRUE(SessionStartCommand("Vorla").empty());
    error.clear();
    EXPECT_FALSE(SetSessionStart("Vorla", "Vorla", command, error));
    EXPECT_NE(error.find("Vorla.desktop"), std::string::npos) << error;
    error.clear();
    EXPECT_FALSE(RemoveSessionStart("Vorla", error));
    EXPECT_NE(error.find("Is a directory"), std::string::npos) << error;
    EXPECT_TRUE(fs::is_directory(root / "config" / "autostart" / "Vorla.desktop" / "inside"));
}

} // namespace
