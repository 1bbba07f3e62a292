/*
 * These tests check how folder lookup follows HOME and the XDG variables. Each test runs under a
 * fresh HOME with those variables unset, so every fallback is built from HOME. The desktop folder
 * comes from XDG_DESKTOP_DIR first, then from user-dirs.dirs, then from ~/Desktop. The data and
 * cache folders take their variable only when it is absolute, and asking for them creates them.
 * CreateFolder makes one level and returns an errno code.
 */
#include "platform/KnownFolders.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

using namespace vorla;
namespace fs = std::filesystem;

namespace {

class KnownFoldersTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The folder name holds the process id and the test name, so separate tests or runs never
        // share a home. remove_all clears whatever an earlier run left.
        home = fs::temp_directory_path() / ("vorla-folders-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(home);
        fs::create_directories(home);
        setenv("HOME", home.c_str(), 1);
        for (const char* v : {"XDG_DESKTOP_DIR", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"}) unsetenv(v);
    }
    void TearDown() override { fs::remove_all(home); }
    // H joins without a separator, so `rest` must begin with '/'.
    std::string H(const std::string& rest) const { return home.string() + rest; }
    fs::path home;
};

TEST_F(KnownFoldersTest, Desktop) {
    EXPECT_EQ(DesktopFolder(), H("/Desktop/")); // the usual fallback

    fs::create_directories(home / ".config");
    // "$HOME" in the file is expanded from the HOME variable set in SetUp.
    std::ofstream(home / ".config" / "user-dirs.dirs") << "# written by xdg-user-dirs-update\n"
                                                        << "XDG_DOWNLOAD_DIR=\"$HOME/Downloads\"\n"
                                                        << "XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n";
    EXPECT_EQ(DesktopFolder(), H("/Schreibtisch/"));

    setenv("XDG_DESKTOP_DIR", "/elsewhere/desk", 1); // the environment wins
    EXPECT_EQ(DesktopFolder(), "/elsewhere/desk/");
}

// The data and cache folders follow the same rules, each with its variable.
TEST_F(KnownFoldersTest, DataAndCacheFoldersExistOnceAskedFor) {
    struct Case {
        const char* variable;
        std::string (*folder)();
        const char* fallback;
    };
    for (const Case& c : {Case{"XDG_DATA_HOME", LocalAppDataFolder, "/.local/share/"},
                          Case{"XDG_CACHE_HOME", CacheFolder, "/.cache/"}}) {
        SCOPED_TRACE(c.variable);
        EXPECT_EQ(c.folder(), H(c.fallback));
        // The fallback folder did not exist before; asking for it created it.
        EXPECT_TRUE(fs::is_directory(H(c.fallback)));

        setenv(c.variable, H("/elsewhere/home").c_str(), 1);
        EXPECT_EQ(c.folder(), H("/elsewhere/home/"));
        EXPECT_TRUE(fs::is_directory(home / "elsewhere" / "home"));

        setenv(c.variable, "relative/path", 1); // not absolute: ignored, as the rules say
        EXPECT_EQ(c.folder(), H(c.fallback));
        unsetenv(c.variable);
    }
}

TEST_F(KnownFoldersTest, FoldersAndPaths) {
    const std::string exe = ExecutableFolder();
    ASSERT_FALSE(exe.empty());
    EXPECT_EQ(exe.back(), '/');
    EXPECT_TRUE(PathExists(exe));

    EXPECT_EQ(CreateFolder(H("/one")), 0);
    EXPECT_TRUE(PathExists(H("/one")));
    // The parent /two does not exist, so the call fails with ENOENT and, as the next check shows,
    // creates nothing.
    EXPECT_EQ(CreateFolder(H("/two/levels")), ENOENT); // one level only
    EXPECT_FALSE(PathExists(H("/two")));
}

} // namespace
