// vorlactl.exe in a hostile Windows world: another program holding a state
// file open, names that differ only in letter case, paths past 260
// characters, names Windows cannot store, read-only files, output nobody can
// take. Nothing the user had is lost, and no failure is called success.
#include "macro/MacroCodec.h"
#include "macro/MacroFile.h"
#include "macro/MacroList.h"
#include "tests/wine/WineCliFixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <sys/stat.h>

using namespace vorla;
using namespace winetest;

namespace {

std::string HoldFile() {
    const char* exe = std::getenv("VORLA_WIN_HOLD_FILE");
    return exe ? exe : "";
}

// Another program (hold_file.exe under the same Wine) holds `file` open with
// the given sharing for `ms` milliseconds; the object lives until it let go.
class Holder {
public:
    Holder(const fs::path& file, const std::string& share, int ms) {
        const std::string command = "wine " + Quoted(HoldFile()) + " " + Quoted("Z:" + file.string()) + " " + share +
                                    " " + std::to_string(ms) + " 2>&1";
        m_pipe = ::popen(command.c_str(), "r");
        char line[256] = {};
        m_held = m_pipe && std::fgets(line, sizeof line, m_pipe) && std::string(line).find("held") == 0;
        m_said = line;
    }
    ~Holder() {
        if (m_pipe) ::pclose(m_pipe);
    }
    bool Held() const { return m_held; }
    const std::string& Said() const { return m_said; }

private:
    FILE* m_pipe = nullptr;
    bool m_held = false;
    std::string m_said;
};

void WriteMacro(const fs::path& file, const std::string& name) {
    MacroRecord record = NewMacroRecord(name);
    record.Events[0] = {0x41, 1, 10};
    record.Events[1] = {0x41, 0, 25};
    int err = 0;
    ASSERT_TRUE(WriteMacroFile(file.string(), record, err)) << file << ": " << err;
}

std::vector<std::string> FilesIn(const fs::path& folder) {
    std::vector<std::string> out;
    std::error_code ec;
    for (const auto& e : fs::recursive_directory_iterator(folder, ec))
        if (e.is_regular_file()) out.push_back(fs::relative(e.path(), folder).string());
    std::sort(out.begin(), out.end());
    return out;
}

class WineFilesTest : public WineDeviceTest {
protected:
    void SetUp() override {
        WineDeviceTest::SetUp();
        if (IsSkipped()) return;
        if (HoldFile().empty()) GTEST_SKIP() << "VORLA_WIN_HOLD_FILE is not set (scripts/test --windows sets it)";
        // A data folder with the user's profiles: profile 2 renamed, 3 current.
        ASSERT_EQ(Run(Side::Linux, "profile set 2 name Mine --data-dir d").status, 0);
        ASSERT_EQ(Run(Side::Linux, "profile set 3 current --data-dir d").status, 0);
        pro = Bytes(dir / "d" / "pro.dct");
        curid = Bytes(dir / "d" / "curid.dct");
    }
    // The state files hold what the user had, and nothing was moved aside.
    void ExpectUntouched(const std::string& what) {
        EXPECT_EQ(Bytes(dir / "d" / "pro.dct"), pro) << what;
        EXPECT_EQ(Bytes(dir / "d" / "curid.dct"), curid) << what;
        EXPECT_FALSE(fs::exists(dir / "d" / "pro.dct.bad")) << what;
    }
    std::vector<uint8_t> pro, curid;
};

// A state file held by another program is waited for a moment, then the
// command fails with the reason and changes nothing: no .bad file, no
// default profiles, nothing written to the mouse.
TEST_F(WineFilesTest, AHeldStateFileIsNotABadFile) {
    const std::vector<uint8_t> general = mouse->Bytes("general");
    const struct {
        const char* file;
        const char* share;
        const char* command;
    } rows[] = {
        {"pro.dct", "read", "profile set 2 name Other --data-dir d"},
        {"pro.dct", "none", "profile list --data-dir d"},
        {"pro.dct", "none", "device apply --data-dir d"},
        {"curid.dct", "none", "profile set 4 current --data-dir d"},
    };
    for (const auto& r : rows) {
        Holder holder(dir / "d" / r.file, r.share, 6000);
        ASSERT_TRUE(holder.Held()) << holder.Said();
        const Result got = Run(Side::Windows, r.command);
        EXPECT_EQ(got.status, 1) << r.command << "\n" << got.out;
        // Read with the holder's leave ("read"), refused at the save; else at the read.
        EXPECT_NE(got.out.find(std::string("d/") + r.file), std::string::npos) << r.command << "\n" << got.out;
        EXPECT_NE(got.out.find("it is in use by another program"), std::string::npos)
            << r.command << "\n" << got.out;
        ExpectUntouched(r.command);
    }
    EXPECT_EQ(mouse->Bytes("general"), general) << "the mouse was written";
    // Held for a moment only: the command waits and then does its work.
    {
        Holder holder(dir / "d" / "pro.dct", "read", 300);
        ASSERT_TRUE(holder.Held()) << holder.Said();
        const Result got = Run(Side::Windows, "profile set 2 name Later --data-dir d");
        EXPECT_EQ(got.status, 0) << got.out;
    }
    EXPECT_NE(Run(Side::Linux, "profile list --data-dir d").out.find("Later"), std::string::npos);
}

// The state files are found by what they are, not how they are spelled:
// letter case, a folder's case, the \\?\ form are all pro.dct on Windows.
TEST_F(WineFilesTest, AnExportNeverReplacesAStateFileWhateverItsSpelling) {
    std::string unc = "Z:" + (dir / "d" / "pro.dct").string();
    for (char& c : unc)
        if (c == '/') c = '\\';
    unc = Quoted("\\\\?\\" + unc);
    for (const std::string& target : std::vector<std::string>{"d/PRO.DCT", "d/Pro.Dct", "D/pro.dct", "d/CURID.DCT",
                                                              "d/./Mac/../pro.dct", unc}) {
        const Result got = Run(Side::Windows, "profile export 1 " + target + " --force --data-dir d");
        EXPECT_EQ(got.status, 1) << target << "\n" << got.out;
        EXPECT_NE(got.out.find("it is never written over"), std::string::npos) << target << "\n" << got.out;
        ExpectUntouched(target);
    }
    // A new file beside them is written.
    EXPECT_EQ(Run(Side::Windows, "profile export 1 d/pro.cjg --data-dir d").status, 0);
}

// Names that differ only in letter case are one file on Windows, in every
// script: the second is refused there (as Fire and fire are everywhere); on
// Linux, where they are two files, both are taken.
TEST_F(WineFilesTest, MacroNamesFoldLikeTheFileSystem) {
    const std::vector<std::pair<std::string, std::string>> pairs = {
        {"\xC3\x84pfel", "\xC3\xA4pfel"},                                              // Äpfel / äpfel
        {"\xD0\x9C\xD0\xB0\xD0\xBA\xD1\x80\xD0\xBE", "\xD0\xBC\xD0\xB0\xD0\xBA\xD1\x80\xD0\xBE"}, // Макро / макро
        {"\xCE\xA3\xCE\x9F\xCE\xA6\xCE\x99\xCE\x91", "\xCF\x83\xCE\xBF\xCF\x86\xCE\xB9\xCE\xB1"}, // ΣΟΦΙΑ / σοφια
        {"Fire", "fire"},
    };
    fs::create_directories(dir / "a");
    fs::create_directories(dir / "b");
    for (const auto& [upper, lower] : pairs) {
        WriteMacro(dir / "a" / (upper + ".mck"), upper);
        WriteMacro(dir / "b" / (lower + ".mck"), lower);
        for (Side side : {Side::Windows, Side::Linux}) {
            const std::string data = side == Side::Linux ? "linux" : "windows";
            ASSERT_EQ(Run(side, "macro import " + Quoted("a/" + upper + ".mck") + " --data-dir " + data).status, 0);
            const Result second = Run(side, "macro import " + Quoted("b/" + lower + ".mck") + " --data-dir " + data);
            const bool oneName = side == Side::Windows || upper == "Fire";
            EXPECT_EQ(second.status, oneName ? 1 : 0) << Name(side) << " " << lower << "\n" << second.out;
            // What was there is still there, as it was.
            const Result shown = Run(side, "macro show " + Quoted(upper) + " --data-dir " + data);
            EXPECT_EQ(shown.status, 0) << shown.out;
        }
    }
}

// A data folder deeper than 260 characters works on Windows as anywhere:
// what an import writes, the list shows.
TEST_F(WineFilesTest, LongPathsListWhatIsWritten) {
    std::string deep = "d";
    while (deep.size() < 300) deep += "/folder-with-a-long-name-" + std::to_string(deep.size());
    fs::create_directories(dir / deep);
    WriteMacro(dir / "Burst.mck", "Burst");
    const Result imported = Run(Side::Windows, "macro import Burst.mck --data-dir " + deep);
    EXPECT_EQ(imported.status, 0) << imported.out;
    EXPECT_TRUE(fs::exists(dir / deep / "Mac" / "Burst.mck"));
    const Result listed = Both("macro list --data-dir " + deep);
    EXPECT_NE(listed.out.find("Burst"), std::string::npos) << listed.out;
    // A macro in a folder below, 286 characters from the data folder's root.
    std::string sub = "Mac/Guns"; // three folders below it: within the library's depth
    for (int level = 0; level < 3; ++level) sub += "/" + std::string(90, char('a' + level));
    fs::create_directories(dir / "d" / sub);
    WriteMacro(dir / "d" / sub / "Spray.mck", "Spray");
    const Result both = Both("macro list --data-dir d");
    EXPECT_NE(both.out.find("Spray"), std::string::npos) << both.out;
    EXPECT_EQ(Both("profile set 1 name Deep --data-dir " + deep).status, 0);
}

// A profile file whose macros have names Windows cannot store is refused as
// a whole before anything is written, with the reason; names that are one
// on Windows become two files there.
TEST_F(WineFilesTest, ProfileImportsAreAllOrNothing) {
    const struct {
        std::string first, second;
        bool refused;
        const char* says;
    } rows[] = {
        {"Okay", "CON", true, "\"CON\" is the name of a device on Windows"},
        {"Okay", "com1.txt", true, "\"COM1\" is the name of a device on Windows"},
        {"Okay", "a:b", true, "Windows allows no ':' in a file name"},
        {"Okay", "dots.", true, "ends in a dot or a blank"},
        {"\xC3\x84rger", "\xC3\xA4rger", false, ""}, // Ärger / ärger
    };
    int n = 0;
    for (const auto& r : rows) {
        const std::string source = "src" + std::to_string(n), target = "dst" + std::to_string(n++);
        fs::create_directories(dir / source);
        // Two buttons play them; made and exported on Linux, which stores any name.
        int button = 4;
        for (const std::string& name : {r.first, r.second}) {
            WriteMacro(dir / source / (name + ".mck"), name);
            const Result in = Run(Side::Linux, "macro import " + Quoted(source + "/" + name + ".mck") + " --data-dir " + source);
            ASSERT_EQ(in.status, 0) << in.out;
            const Result set = Run(Side::Linux, "profile set 1 button 1 " + std::to_string(button++) + " " +
                                                    Quoted("Macro - " + name) + " --data-dir " + source);
            ASSERT_EQ(set.status, 0) << set.out;
        }
        ASSERT_EQ(Run(Side::Linux, "profile export 1 " + source + ".cjg --data-dir " + source).status, 0);

        ASSERT_EQ(Run(Side::Windows, "profile set 2 name Kept --data-dir " + target).status, 0);
        const std::vector<uint8_t> before = Bytes(dir / target / "pro.dct");
        const Result got = Run(Side::Windows, "profile import " + source + ".cjg 1 --data-dir " + target);
        if (r.refused) {
            EXPECT_EQ(got.status, 1) << r.second << "\n" << got.out;
            EXPECT_NE(got.out.find(r.says), std::string::npos) << r.second << "\n" << got.out;
            EXPECT_EQ(FilesIn(dir / target / "Mac"), std::vector<std::string>{}) << r.second;
            EXPECT_EQ(Bytes(dir / target / "pro.dct"), before) << r.second;
            continue;
        }
        EXPECT_EQ(got.status, 0) << got.out;
        EXPECT_EQ(FilesIn(dir / target / "Mac").size(), 2u) << r.second;
        // Both buttons play a macro the library has.
        const Result shown = Run(Side::Windows, "profile show 1 --json --data-dir " + target);
        const Result macros = Run(Side::Windows, "macro list --json --data-dir " + target);
        const std::string key = "\"macro_id\": ";
        size_t at = 0;
        int found = 0;
        while ((at = shown.out.find(key, at)) != std::string::npos) {
            at += key.size();
            const unsigned long id = std::strtoul(shown.out.c_str() + at, nullptr, 10);
            if (id == 0) continue;
            ++found;
            EXPECT_NE(macros.out.find("\"id\": " + std::to_string(id)), std::string::npos) << id << "\n" << macros.out;
        }
        EXPECT_EQ(found, 2) << shown.out;
    }
}

// --force means the same on both systems; read-only state files are
// refused alike; output that cannot be written fails the command.
TEST_F(WineFilesTest, ForceReadOnlyAndLostOutputAlike) {
    WriteMacro(dir / "Burst.mck", "Burst");
    ASSERT_EQ(Run(Side::Linux, "macro import Burst.mck --data-dir d").status, 0);
    std::ofstream(dir / "there.mck") << "old";
    const Result forced = Both("macro export Burst there.mck --force --data-dir d");
    EXPECT_EQ(forced.status, 0) << forced.out;
    EXPECT_EQ(Bytes(dir / "there.mck"), Bytes(dir / "d" / "Mac" / "Burst.mck"));

    for (const char* file : {"pro.dct", "curid.dct"}) {
        ::chmod((dir / "d" / file).c_str(), 0444); // Wine shows this as the read-only attribute
        const Result got = Both("profile set 2 name Other --data-dir d");
        EXPECT_EQ(got.status, 1) << got.out;
        EXPECT_NE(got.out.find(std::string(file) + ": it is marked read-only"), std::string::npos) << got.out;
        ExpectUntouched(file);
        ::chmod((dir / "d" / file).c_str(), 0644);
    }

    for (const char* args : {"profile list --data-dir d", "profile show 1 --json --data-dir d"}) {
        for (Side side : {Side::Linux, Side::Windows}) {
            const std::string program = side == Side::Linux ? Quoted(kLinuxBin + "/vorlactl")
                                                            : "wine " + Quoted(WindowsBin() + "/vorlactl.exe");
            const auto r = testsupport::RunCommand("cd " + Quoted(dir.string()) + " && " + program + " " + std::string(args) +
                                                   " 2>&1 >/dev/full");
            EXPECT_EQ(r.status, 1) << Name(side) << " " << args << "\n" << r.out;
            EXPECT_NE(r.out.find("the output could not be written"), std::string::npos) << Name(side) << "\n" << r.out;
        }
    }
}

// Without a local application data folder, the message names Windows' own
// setting, not Linux's HOME.
TEST_F(WineCliTest, NoDataFolderIsToldInWindowsWords) {
    const std::string key = "'HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders'";
    auto setLocalAppData = [&](const std::string& value) {
        return testsupport::RunCommand("wine reg add " + key + " /v 'Local AppData' /t REG_EXPAND_SZ /d " +
                                       Quoted(value) + " /f >/dev/null 2>&1")
                   .status == 0;
    };
    ASSERT_TRUE(setLocalAppData("Q:\\nowhere"));
    const Result got = Run(Side::Windows, "profile list");
    ASSERT_TRUE(setLocalAppData("%USERPROFILE%\\AppData\\Local")); // the prefix's own value again
    EXPECT_EQ(got.status, 1) << got.out;
    EXPECT_NE(got.out.find("no local application data folder"), std::string::npos) << got.out;
    EXPECT_NE(got.out.find("\"Local AppData\""), std::string::npos) << got.out;
    EXPECT_EQ(got.out.find("HOME"), std::string::npos) << got.out;
}

} // namespace
