// vorlactl in the environments users and scripts start it in: without HOME,
// without any home folder, with file names that are not UTF-8.
#include "macro/MacroFile.h"
#include "macro/MacroList.h"
#include "tests/support/RunCommand.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <pwd.h>
#include <unistd.h>

namespace fs = std::filesystem;
using testsupport::RunCommand;

namespace {

const std::string kVorlactl = std::string(VORLA_BIN_DIR) + "/vorlactl";

// Runs as the user `uid` when this is root (the password database names
// that user's home, or none), else as this user.
std::string As(uid_t uid) {
    return ::geteuid() == 0 ? "setpriv --reuid=" + std::to_string(uid) + " --regid=" + std::to_string(uid) +
                                  " --clear-groups "
                            : "";
}

TEST(Environment, TheHomeFolderWithoutHOME) {
    // The user nobody: the password database names a home for it.
    const uid_t nobody = 65534;
    const passwd* pw = ::getpwuid(nobody);
    ASSERT_NE(pw, nullptr);
    const std::string home = pw->pw_dir;
    const auto found = RunCommand("env -u HOME -u XDG_DATA_HOME " + As(nobody) + kVorlactl + " config --json 2>&1");
    EXPECT_EQ(found.status, 0) << found.out;
    EXPECT_NE(found.out.find("\"DataFolder\": \"" + home + "/.local/share/"), std::string::npos) << found.out;

    // A user the database does not know, without HOME: one line, nothing written under "/".
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to run as an unknown user";
    const auto none = RunCommand("env -u HOME -u XDG_DATA_HOME " + As(54321) + kVorlactl + " profile reset 1 2>&1");
    EXPECT_EQ(none.status, 1) << none.out;
    EXPECT_NE(none.out.find("vorlactl: no home folder: HOME is not set"), std::string::npos) << none.out;
    EXPECT_FALSE(fs::exists("/Vorla"));
}

TEST(Environment, JsonIsUtf8WhateverTheFileNames) {
    const fs::path dir = fs::temp_directory_path() / "vorla-environment-json";
    fs::remove_all(dir);
    fs::create_directories(dir / "Mac");
    vorla::MacroRecord m = vorla::NewMacroRecord("x");
    m.Events[0] = {0x41, 1, 30};
    int err = 0;
    const std::string latin1 = "Caf\xe9";
    ASSERT_TRUE(vorla::WriteMacroFile((dir / "Mac" / (latin1 + ".mck")).string(), m, err));
    const auto r = RunCommand(kVorlactl + " macro list --json --data-dir " + dir.string() + " 2>&1");
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.out.find('\xe9'), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Caf\xef\xbf\xbd"), std::string::npos) << r.out; // U+FFFD in its place
    EXPECT_NE(r.out.find("\"path_not_utf8\": true"), std::string::npos) << r.out;
    fs::remove_all(dir);
}

} // namespace
