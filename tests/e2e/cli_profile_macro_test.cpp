// vorlactl profile / macro on a temporary DataFolder.
#include "macro/MacroFile.h"
#include "macro/MacroList.h"
#include "profile/CjgFile.h"
#include "profile/ProfileCodec.h"
#include "profile/ProfileDefaults.h"
#include "profile/StateFiles.h"
#include "tests/support/RunCommand.h"
#include "tests/support/TestFolder.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>

namespace fs = std::filesystem;
using namespace vorla;

namespace {

using Result = testsupport::CommandResult;

// Each test gets a fresh folder with an empty data folder; the folder is removed after the test.
class CliTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = testsupport::TestFolder("vorla-cli-");
        fs::create_directories(dir / "data");
    }
    void TearDown() override { fs::remove_all(dir); }

    Result Run(const std::string& args) {
        // Run uses the product folder from the test data and this test's data folder.
        return RunIn(args, std::string(VORLA_TEST_DATA) + "/profile/product", (dir / "data").string());
    }
    // vorlactl with its own product and data folder; a command that does not
    // end within a minute ends with status 124.
    static Result RunIn(const std::string& args, const std::string& app, const std::string& data) {
        const std::string cmd = "timeout 60 " + std::string(VORLA_BIN_DIR) + "/vorlactl " + args + " --app-dir " + app +
                                " --data-dir " + data + " 2>&1";
        return testsupport::RunCommand(cmd);
    }
    static std::string ReadText(const fs::path& p) {
        // Reads the file as raw bytes. A file that cannot be opened gives an empty string.
        std::ifstream in(p, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    // A macro file outside the library.
    std::string MacroFileNamed(const std::string& name) {
        MacroRecord m = NewMacroRecord(name);
        m.Events[0] = {0x41, 1, 30};
        m.Events[1] = {0x41, 0, 0};
        int err = 0;
        const std::string path = (dir / (name + ".mck")).string();
        EXPECT_TRUE(WriteMacroFile(path, m, err));
        return path;
    }
    // A profile file whose first `buttons` buttons play one macro (an
    // import adds a copy of it for each button).
    std::string ProfileFileWithMacros(const std::string& name, int buttons) {
        // The global macro list is cleared before and after, so the macro added here only gives
        // the profile a macro id and leaks into no other test.
        MacroList().Clear();
        ProfileFile p = NewProfileRecord();
        MacroRecord m = NewMacroRecord("m");
        m.Events[0] = {0x41, 1, 30};
        const uint32_t id = MacroList().Add(m)->dwID;
        for (int i = 0; i < buttons; ++i) {
            // Button i is stored at Keys[i / 10][i % 10]. For example, i = 11 lands at Keys[1][1].
            // Each button gets the same function code and macro id.
            p.Keys[i / 10][i % 10].dwFunID = 0x05000000;
            p.Keys[i / 10][i % 10].dwMacroID = id;
        }
        const std::string path = (dir / name).string();
        int err = 0;
        EXPECT_TRUE(WriteProfileFile(path, p, err));
        MacroList().Clear();
        return path;
    }
    static bool Has(const Result& r, const std::string& text) { return r.out.find(text) != std::string::npos; }
    fs::path dir;
};

} // namespace

TEST_F(CliTest, ProfileResetCreatesStateFilesAndShowReadsThem) {
    EXPECT_EQ(Run("profile list").status, 0);
    // Merely listing profiles creates no pro.dct.
    EXPECT_FALSE(fs::exists(dir / "data" / "pro.dct")); // listing writes nothing

    Result r = Run("profile reset 2");
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(fs::file_size(dir / "data" / "pro.dct"), 10740u);
    EXPECT_EQ(fs::file_size(dir / "data" / "curid.dct"), 4u);

    r = Run("profile show 2 --json");
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("\"number\": 2"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\"x\": 1000"), std::string::npos) << r.out;

    // A profile number out of range gives status 1. A bare "profile" is a usage error with status
    // 2.
    EXPECT_EQ(Run("profile show 9").status, 1);
    EXPECT_EQ(Run("profile").status, 2);
}

TEST_F(CliTest, ProfileExportImportRoundTrip) {
    ASSERT_EQ(Run("profile reset 1").status, 0);
    const std::string file = (dir / "p.cjg").string();
    Result r = Run("profile export 1 " + file);
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(fs::file_size(file), kCjgSize);
    // The exported file is imported into slot 3 with status 0.
    r = Run("profile import " + file + " 3");
    ASSERT_EQ(r.status, 0) << r.out;

    // A text file that is not a profile is refused with status 1.
    std::ofstream(dir / "bad.cjg") << "not a profile";
    r = Run("profile import " + (dir / "bad.cjg").string());
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("This is not a valid profile"), std::string::npos) << r.out;
}

TEST_F(CliTest, MacroImportListShowExport) {
    MacroRecord m = NewMacroRecord("Burst");
    m.Events[0] = {0x41, 1, 30};
    m.Events[1] = {0x41, 0, 0};
    int err = 0;
    ASSERT_TRUE(WriteMacroFile((dir / "Burst.mck").string(), m, err));

    Result r = Run("macro import " + (dir / "Burst.mck").string());
    ASSERT_EQ(r.status, 0) << r.out;
    // The import copies the file into the data folder's Mac library under its own name.
    EXPECT_TRUE(fs::exists(dir / "data" / "Mac" / "Burst.mck"));

    r = Run("macro list");
    EXPECT_NE(r.out.find("2 events  Burst"), std::string::npos) << r.out;
    // The macro is found by its name in lower case.
    r = Run("macro show burst --json");
    EXPECT_NE(r.out.find("\"delay\": 30"), std::string::npos) << r.out;
    r = Run("macro export Burst " + (dir / "out.mck").string());
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(fs::file_size(dir / "out.mck"), 834u);

    // The junk file has an exported macro's exact size, so the size alone does not make a file a
    // valid macro.
    std::ofstream(dir / "junk.mck") << std::string(834, 'j');
    r = Run("macro import " + (dir / "junk.mck").string());
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("This is not a valid macro file."), std::string::npos) << r.out;
}

// Numbers on the command line are whole decimal numbers or a usage error;
// nothing malformed is ever taken as profile 1.
TEST_F(CliTest, NumbersAreStrict) {
    ASSERT_EQ(Run("profile reset 1").status, 0);
    const std::string cjg = (dir / "p.cjg").string();
    ASSERT_EQ(Run("profile export 1 " + cjg).status, 0);
    struct Case {
        std::string args;
        int status;
    } cases[] = {
        {"profile show -1", 2},
        {"profile show 1x", 2},
        {"profile show ' 1'", 2},
        {"profile show 4294967297", 2},
        {"profile show abc", 2},
        {"profile show 0x1", 2},
        {"profile reset +1", 2},
        {"profile import " + cjg + " 1x", 2},
        {"profile show 9", 1},
        {"profile import " + cjg + " 8", 1},
        {"profile show 2", 0},
        {"device watch --seconds abc", 2},
        {"device watch --seconds -1", 2},
        {"device watch --count 2x", 2},
        {"device watch --seconds", 2},
        {"device info --count 3", 2},
    };
    for (const Case& c : cases) {
        const Result r = Run(c.args);
        EXPECT_EQ(r.status, c.status) << c.args << "\n" << r.out;
        if (c.status != 0) {
            // Any failed case must not print "Profile 1", which would mean a malformed number had
            // been taken as 1.
            EXPECT_FALSE(Has(r, "Profile 1")) << c.args;
        }
    }
}

// Exports create a file or, with --force, replace one the user may write;
// the data folder's state files, folders and read-only files never.
TEST_F(CliTest, ExportTargetsAreChecked) {
    ASSERT_EQ(Run("profile reset 1").status, 0);
    ASSERT_EQ(Run("macro import " + MacroFileNamed("Burst")).status, 0);
    const fs::path data = dir / "data";
    std::ofstream(dir / "old.cjg") << "old";
    std::ofstream(dir / "old.mck") << "old";
    std::ofstream(dir / "locked.cjg") << "old";
    // Read-only for owner and group, so an export with --force must refuse it.
    fs::permissions(dir / "locked.cjg", fs::perms::owner_read | fs::perms::group_read);
    fs::create_directory(dir / "folder");
    // A link to pro.dct: forcing an export through it must not touch the state file.
    fs::create_symlink(data / "pro.dct", dir / "link.cjg");
    // Snapshots of the state files, compared after every case has run.
    const std::string pro = ReadText(data / "pro.dct"), curid = ReadText(data / "curid.dct");
    struct Case {
        std::string args;
        int status;
        const char* says;
    } cases[] = {
        {"profile export 1 " + (dir / "new.cjg").string(), 0, "exported"},
        {"profile export 1 " + (dir / "old.cjg").string(), 1, "exists; add --force"},
        {"profile export 1 " + (dir / "old.cjg").string() + " --force", 0, "exported"},
        {"profile export 1 " + (data / "pro.dct").string() + " --force", 1, "never written over"},
        {"profile export 1 " + (data / "curid.dct").string() + " --force", 1, "never written over"},
        {"profile export 1 " + (data / "mac.dct").string(), 1, "never written over"},
        {"profile export 1 " + (dir / "link.cjg").string() + " --force", 1, "never written over"},
        {"profile export 1 " + (dir / "locked.cjg").string() + " --force", 1, "is read-only"},
        {"profile export 1 " + (dir / "folder").string() + " --force", 1, "is a folder"},
        {"macro export Burst " + (dir / "old.mck").string(), 1, "exists; add --force"},
        {"macro export Burst " + (data / "pro.dct").string() + " --force", 1, "never written over"},
        {"macro export Burst " + (dir / "folder").string() + " --force", 1, "is a folder"},
        {"macro export Burst /proc/version --force", 1, "/proc/version"},
        {"macro export Burst " + (dir / "old.mck").string() + " --force", 0, "exported"},
    };
    for (const Case& c : cases) {
        const Result r = Run(c.args);
        EXPECT_EQ(r.status, c.status) << c.args << "\n" << r.out;
        EXPECT_TRUE(Has(r, c.says)) << c.args << "\n" << r.out;
    }
    // Every case aimed at the state files left them unchanged, and the never-existing mac.dct was
    // not created.
    EXPECT_EQ(ReadText(data / "pro.dct"), pro);
    EXPECT_EQ(ReadText(data / "curid.dct"), curid);
    EXPECT_FALSE(fs::exists(data / "mac.dct"));
    EXPECT_EQ(ReadText(dir / "locked.cjg"), "old");
    // old.cjg and old.mck now hold the forced exports, so their sizes are those of an exported
    // profile and an exported macro.
    EXPECT_EQ(fs::file_size(dir / "old.cjg"), kCjgSize);
    EXPECT_EQ(fs::file_size(dir / "old.mck"), 834u);
}

// A write that fails says which file and why, with status 1; nothing claims
// success. (Run as root, so the folders are made unwritable by their kind,
// not by their permissions.)
TEST_F(CliTest, FailedWritesAreReportedWithPathAndReason) {
    const std::string mck = MacroFileNamed("Burst");
    const std::string cjg = ProfileFileWithMacros("macros.cjg", 1);
    struct State {
        const char* name;
        std::function<void(const fs::path&)> make;
        const char* says;
    } states[] = {
        {"Mac is a file", [](const fs::path& d) { std::ofstream(d / "Mac") << "x"; }, "Not a directory"},
        {"Mac links to itself", [](const fs::path& d) { fs::create_symlink("Mac", d / "Mac"); },
         "Too many levels of symbolic links"},
        {"the data folder is a file", [](const fs::path& d) {
             fs::remove_all(d);
             // The data folder is replaced by a regular file, so any write into it fails.
             std::ofstream(d) << "x";
         }, "is not a folder"},
    };
    // Each broken state is tried with both imports, each time on a fresh "state" data folder.
    for (const State& st : states) {
        for (const std::string& args : {"macro import " + mck, "profile import " + cjg + " 2"}) {
            const fs::path data = dir / "state";
            fs::remove_all(data);
            fs::create_directories(data);
            st.make(data);
            const Result r = RunIn(args, std::string(VORLA_TEST_DATA) + "/profile/product", data.string());
            // The failure must give the reason and the data folder's path, and must never claim an
            // import.
            EXPECT_EQ(r.status, 1) << st.name << ": " << args << "\n" << r.out;
            EXPECT_TRUE(Has(r, st.says)) << st.name << ": " << args << "\n" << r.out;
            EXPECT_TRUE(Has(r, data.string())) << st.name << ": " << args << "\n" << r.out;
            EXPECT_FALSE(Has(r, "imported")) << st.name << ": " << args << "\n" << r.out;
        }
        fs::remove_all(dir / "state");
    }
}

// A file-size limit below pro.dct's size: the save fails with the path and
// the reason (the signal of the limit does not end vorlactl), the old
// pro.dct stays and no temporary file is left.
TEST_F(CliTest, AFileSizeLimitIsAnErrorWithItsReason) {
    ASSERT_EQ(Run("profile reset 1").status, 0);
    const std::string before = ReadText(dir / "data" / "pro.dct");
    const std::string cmd = "ulimit -f 4 && " + std::string(VORLA_BIN_DIR) + "/vorlactl profile set 1 name Limited --app-dir " +
                            VORLA_TEST_DATA + "/profile/product --data-dir " + (dir / "data").string() + " 2>&1";
    // Quoted passes the whole line as one argument to sh -c, so the size limit applies only to
    // that shell and the vorlactl it runs.
    const Result r = testsupport::RunCommand("sh -c " + testsupport::Quoted(cmd));
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_TRUE(Has(r, "File too large")) << r.out;
    EXPECT_TRUE(Has(r, (dir / "data" / "pro.dct").string())) << r.out;
    // The save failed, so pro.dct keeps its old bytes.
    EXPECT_EQ(ReadText(dir / "data" / "pro.dct"), before);
    // No leftover file whose name contains ".tmp" remains in the data folder.
    for (const auto& e : fs::directory_iterator(dir / "data"))
        EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();
}

// What vorlactl says names the file and the reason after the product's own
// text, shows no file-dialog traces, and a missing data folder is made.
TEST_F(CliTest, MessagesNameFilesAndAFreshDataFolderIsMade) {
    fs::remove_all(dir / "data"); // a first run: no data folder yet
    Result r = Run("profile reset 1");
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_TRUE(fs::exists(dir / "data" / "pro.dct"));

    const std::string missing = (dir / "missing").string();
    struct Case {
        std::string args;
        std::vector<std::string> lines; // in this order
    } cases[] = {
        {"macro import " + missing + ".mck",
         {"Open macro file failed. error=0x2", "cannot open " + missing + ".mck: No such file or directory"}},
        {"profile import " + missing + ".cjg",
         {"Open macro file failed", "cannot open " + missing + ".cjg: No such file or directory"}},
        {"profile import " + (dir / "junk.cjg").string(), {"This is not a valid profile", (dir / "junk.cjg").string()}},
    };
    std::ofstream(dir / "junk.cjg") << "junk";
    for (const Case& c : cases) {
        r = Run(c.args);
        EXPECT_EQ(r.status, 1) << c.args;
        size_t at = 0;
        for (const std::string& line : c.lines) {
            // Each search starts at the previous match, so the lines must appear in the given
            // order. When a line is missing, `at` stays put and the next line is searched from the
            // same place.
            const size_t found = r.out.find(line, at);
            EXPECT_NE(found, std::string::npos) << c.args << ": " << line << "\n" << r.out;
            at = found == std::string::npos ? at : found;
        }
    }
    r = Run("macro import " + MacroFileNamed("Burst"));
    EXPECT_EQ(r.status, 0) << r.out;
    // The output shows no file-dialog filter text.
    EXPECT_FALSE(Has(r, "mck(*.mck)")) << r.out;

    // A profile with more macro buttons than a profile file holds names the
    // buttons whose macros were left out.
    ASSERT_EQ(Run("profile import " + ProfileFileWithMacros("twelve.cjg", 12) + " 3").status, 0);
    r = Run("profile export 3 " + (dir / "out.cjg").string());
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_TRUE(Has(r, "left out:\n  mode 2 button 1: macro")) << r.out;
    EXPECT_TRUE(Has(r, "mode 2 button 2: macro")) << r.out;
}

// Hostile product and data folder states end with a message, never with an
// abort or a wait; a stored list is used without curid.dct and an
// unreadable pro.dct is kept aside before a save.
TEST_F(CliTest, HostileFolderStatesNeitherAbortNorWait) {
    // The product folder holds only cfg.ini. A reset stores the pro.dct that every case starts
    // from.
    const fs::path app = dir / "app", data = dir / "data";
    fs::create_directories(app);
    fs::copy_file(fs::path(VORLA_TEST_DATA) / "profile" / "product" / "cfg.ini", app / "cfg.ini");
    ASSERT_EQ(RunIn("profile reset 1", app.string(), data.string()).status, 0);
    const std::string stored = ReadText(data / "pro.dct");
    const auto fifo = [](const fs::path& p) {
        fs::remove_all(p);
        // An ASSERT inside this lambda returns from the lambda only; the case still runs with
        // whatever was made.
        ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0);
    };
    struct Case {
        const char* name;
        std::function<void()> make;
        std::string args;
        int status;
        std::string says;
    } cases[] = {
        {"cfg.ini a folder", [&] { fs::remove(app / "cfg.ini"); fs::create_directory(app / "cfg.ini"); },
         "profile list", 1, "cfg.ini cannot be read: Is a directory"},
        {"cfg.ini a FIFO", [&] { fifo(app / "cfg.ini"); }, "macro list", 1, "cfg.ini cannot be read: not a regular file"},
        {"text.xml a folder", [&] { fs::create_directory(app / "text.xml"); }, "profile list", 0,
         "text.xml cannot be read: Is a directory"},
        {"pro.dct a FIFO", [&] { fifo(data / "pro.dct"); }, "profile list", 0, "not a regular file"},
        {"curid.dct a FIFO", [&] { fifo(data / "curid.dct"); }, "profile list", 0, "* 1"},
        {"a FIFO in the library", [&] { fifo(data / "Mac" / "f.mck"); }, "macro list", 0, "holds no macro"},
        {"a FIFO imported", [&] { fifo(dir / "f.cjg"); }, "profile import " + (dir / "f.cjg").string(), 1,
         "cannot open " + (dir / "f.cjg").string() + ": not a regular file"},
        {"a macro FIFO imported", [&] { fifo(dir / "f.mck"); }, "macro import " + (dir / "f.mck").string(), 1,
         "not a regular file"},
        {"no curid.dct: the stored five", [&] { fs::remove(data / "curid.dct"); }, "profile list", 0, "* 1"},
        {"pro.dct one byte long", [&] { std::ofstream(data / "pro.dct", std::ios::app) << "x"; }, "profile reset 2", 0,
         "kept as " + (data / "pro.dct.bad").string()},
    };
    for (const Case& c : cases) {
        fs::remove_all(app);
        fs::create_directories(app);
        // Each case rebuilds the product and data folders, and restores the stored pro.dct before
        // making its own change. curid.dct is not rewritten, so unless a case makes one, it runs
        // without it.
        fs::copy_file(fs::path(VORLA_TEST_DATA) / "profile" / "product" / "cfg.ini", app / "cfg.ini");
        fs::remove_all(data);
        fs::create_directories(data / "Mac");
        std::ofstream(data / "pro.dct", std::ios::binary) << stored;
        c.make();
        const Result r = RunIn(c.args, app.string(), data.string());
        EXPECT_EQ(r.status, c.status) << c.name << "\n" << r.out;
        EXPECT_TRUE(Has(r, c.says)) << c.name << "\n" << r.out;
        if (c.args == "profile list" && c.status == 0) {
            // A successful list prints five profile lines. One extra line is allowed for a
            // "cannot" warning and one for "no stored profiles". For example, the text.xml case
            // prints 6 lines, minus its 1 warning, leaving 5.
            EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n') - (Has(r, "cannot") ? 1 : 0) -
                          (Has(r, "no stored profiles") ? 1 : 0),
                      5)
                << c.name << "\n" << r.out;
        }
    }
    // The unreadable pro.dct of the last case was kept byte for byte.
    EXPECT_EQ(ReadText(data / "pro.dct.bad"), stored + "x");
    // The reset in the last case wrote a fresh pro.dct of full size after moving the longer one
    // aside.
    EXPECT_EQ(fs::file_size(data / "pro.dct"), kProDctSize);
}
