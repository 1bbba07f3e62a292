// The Windows installer under Wine, as a user meets it: msiexec /i puts
// Vorla into Program Files\Vorla with a Start-menu shortcut (with the
// program's icon) and an entry in "Apps & features"; the installed vorla.exe
// and vorlactl.exe run; the next version replaces it in place; msiexec /x
// removes every installed file, the shortcut and the entry, and leaves the
// user's profiles (%LOCALAPPDATA%\Vorla) as they were.
//
// Run by the Windows build's CTest (win_installer, scripts/test --windows)
// with VORLA_WIN_MSI and VORLA_WIN_MSI_NEXT naming the installer and a newer
// version of it, in the run's own Wine prefix (WINEPREFIX).
#include "tests/support/RunCommand.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

using testsupport::CommandResult;
using testsupport::Quoted;
using testsupport::RunCommand;
namespace fs = std::filesystem;

namespace {

std::string Env(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}

std::string FileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Every file below `dir` with its bytes.
std::map<std::string, std::string> Tree(const fs::path& dir) {
    std::map<std::string, std::string> out;
    if (!fs::exists(dir)) return out;
    for (const auto& e : fs::recursive_directory_iterator(dir))
        if (e.is_regular_file()) out[fs::relative(e.path(), dir).string()] = FileBytes(e.path());
    return out;
}

// `text` as UTF-16LE bytes (how a shortcut file stores its strings).
std::string Utf16(const std::string& ascii) {
    std::string out;
    for (char c : ascii) out += std::string{c, '\0'};
    return out;
}

// One "Apps & features" entry: the values of its key.
using Entry = std::map<std::string, std::string>;

class WineInstallerTest : public ::testing::Test {
protected:
    void SetUp() override {
        msi = Env("VORLA_WIN_MSI");
        next = Env("VORLA_WIN_MSI_NEXT");
        if (msi.empty() || next.empty()) GTEST_SKIP() << "VORLA_WIN_MSI(_NEXT) not set (scripts/test --windows sets them)";
        prefix = Env("WINEPREFIX");
        ASSERT_TRUE(!prefix.empty() && fs::exists(prefix / "drive_c")) << "no Wine prefix (scripts/test --windows makes one)";
        // Wine turns Start-menu shortcuts into menu entries of the Linux
        // desktop: those go to a home of the test's own, not the user's.
        home = fs::temp_directory_path() / ("vorla-wine-installer-" + std::to_string(::getpid()));
        fs::remove_all(home);
        fs::create_directories(home);
        // What an earlier run that failed half-way may have left installed.
        Wine("msiexec /x " + Quoted(msi) + " /qn");
        Wine("msiexec /x " + Quoted(next) + " /qn");
    }
    void TearDown() override {
        if (!home.empty()) fs::remove_all(home);
    }

    CommandResult Wine(const std::string& command) const {
        return RunCommand("env HOME=" + Quoted(home.string()) + " XDG_DATA_HOME=" + Quoted((home / "data").string()) +
                          " XDG_CONFIG_HOME=" + Quoted((home / "config").string()) +
                          " WINEDEBUG=-all WINEDLLOVERRIDES='mscoree,mshtml=,winemenubuilder.exe=d' wine " + command +
                          " 2>&1");
    }
    CommandResult Installed(const std::string& program, const std::string& args) const {
        return Wine(Quoted("C:\\Program Files\\Vorla\\" + program) + " " + args);
    }

    fs::path Drive() const { return prefix / "drive_c"; }
    fs::path InstallFolder() const { return Drive() / "Program Files" / "Vorla"; }
    fs::path UserFolder() const {
        for (const auto& user : fs::directory_iterator(Drive() / "users"))
            if (user.path().filename() != "Public" && fs::is_directory(user.path() / "AppData" / "Local"))
                return user.path();
        return {};
    }
    fs::path DataFolder() const { return UserFolder() / "AppData" / "Local" / "Vorla"; }
    // The shortcut: in the Start menu of all users, or (as Wine's msiexec
    // puts it) in the installing user's.
    std::vector<fs::path> Shortcuts() const {
        std::vector<fs::path> out;
        for (const fs::path& menu : {Drive() / "ProgramData" / "Microsoft" / "Windows" / "Start Menu" / "Programs",
                                     UserFolder() / "AppData" / "Roaming" / "Microsoft" / "Windows" / "Start Menu" /
                                         "Programs"})
            if (fs::exists(menu / "Vorla.lnk")) out.push_back(menu / "Vorla.lnk");
        return out;
    }

    // The "Apps & features" entries named Vorla.
    std::vector<Entry> Entries() const {
        const CommandResult r =
            Wine("reg query 'HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall' /s");
        std::vector<Entry> all;
        size_t start = 0;
        while (start < r.out.size()) {
            size_t end = r.out.find('\n', start);
            if (end == std::string::npos) end = r.out.size();
            std::string line = r.out.substr(start, end - start);
            start = end + 1;
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (line.rfind("HKEY_", 0) == 0) {
                all.push_back({{"key", line}});
            } else if (!all.empty() && line.rfind("    ", 0) == 0) {
                // "    Name    REG_SZ    Value"
                const size_t type = line.find("    REG_", 4);
                if (type == std::string::npos) continue;
                const size_t value = line.find("    ", type + 4);
                all.back()[line.substr(4, type - 4)] = value == std::string::npos ? "" : line.substr(value + 4);
            }
        }
        std::vector<Entry> vorla;
        for (const Entry& e : all)
            if (e.count("DisplayName") && e.at("DisplayName") == "Vorla") vorla.push_back(e);
        return vorla;
    }

    std::string msi, next;
    fs::path prefix, home;
};

TEST_F(WineInstallerTest, InstalledUpgradedRemoved) {
    // The installer's files are the zip's.
    ASSERT_FALSE(fs::exists(InstallFolder()));
    CommandResult r = Wine("msiexec /i " + Quoted(msi) + " /qn");
    ASSERT_EQ(r.status, 0) << r.out;
    ASSERT_TRUE(fs::is_regular_file(InstallFolder() / "vorla.exe"));
    for (const char* file : {"vorlactl.exe", "quorvel.dll", "cfg.ini", "text.xml", "appico.ico", "README.txt",
                             "platforms/qwindows.dll", "skins/main_nr.png"})
        EXPECT_TRUE(fs::is_regular_file(InstallFolder() / file)) << file;
    const auto installed = Tree(InstallFolder());

    // Apps & features: name, version, publisher.
    std::vector<Entry> entries = Entries();
    ASSERT_EQ(entries.size(), 1u);
    const std::string version = Installed("vorla.exe", "--version").out;
    EXPECT_EQ(version.rfind("vorla " + entries[0]["DisplayVersion"], 0), 0u) << version;
    EXPECT_EQ(entries[0]["Publisher"], "Vorla");
    const std::string firstKey = entries[0]["key"];
    const std::string firstVersion = entries[0]["DisplayVersion"];

    // The Start-menu shortcut starts the installed vorla.exe with the
    // program's icon (kept by the installer under Windows\Installer).
    std::vector<fs::path> shortcuts = Shortcuts();
    ASSERT_EQ(shortcuts.size(), 1u) << "no Start-menu shortcut";
    const std::string lnk = FileBytes(shortcuts[0]);
    const std::string target = "Program Files\\Vorla\\vorla.exe"; // stored in ANSI or UTF-16
    EXPECT_TRUE(lnk.find(target) != std::string::npos || lnk.find(Utf16(target)) != std::string::npos)
        << "the shortcut does not name the installed vorla.exe";
    EXPECT_NE(lnk.find(Utf16("vorla.ico")), std::string::npos) << "the shortcut names no icon";
    const std::string productCode = firstKey.substr(firstKey.rfind('\\') + 1);
    EXPECT_EQ(FileBytes(Drive() / "windows" / "Installer" / productCode / "vorla.ico"),
              FileBytes(InstallFolder() / "appico.ico"));

    // vorlactl.exe answers, and keeps the user's profile in the data folder.
    r = Installed("vorlactl.exe", "profile set 1 name Installed");
    ASSERT_EQ(r.status, 0) << r.out;
    r = Installed("vorlactl.exe", "profile list");
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("Installed"), std::string::npos) << r.out;
    const auto data = Tree(DataFolder());
    ASSERT_TRUE(data.count("pro.dct")) << DataFolder();

    // The next version replaces it in place: one entry, the new version.
    r = Wine("msiexec /i " + Quoted(next) + " /qn");
    ASSERT_EQ(r.status, 0) << r.out;
    entries = Entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_NE(entries[0]["key"], firstKey);
    EXPECT_NE(entries[0]["DisplayVersion"], firstVersion);
    EXPECT_EQ(Tree(InstallFolder()), installed);
    EXPECT_EQ(Shortcuts().size(), 1u);
    EXPECT_EQ(Tree(DataFolder()), data);
    // And an older one is refused over it.
    EXPECT_NE(Wine("msiexec /i " + Quoted(msi) + " /qn").status, 0);
    EXPECT_EQ(Entries().size(), 1u);

    // Removed: every installed file, the folder, the shortcut, the entry; the
    // user's profiles stay as they were.
    r = Wine("msiexec /x " + Quoted(next) + " /qn");
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_FALSE(fs::exists(InstallFolder()));
    EXPECT_TRUE(Shortcuts().empty());
    EXPECT_TRUE(Entries().empty());
    EXPECT_NE(Wine("reg query 'HKLM\\Software\\Vorla'").status, 0) << "the shortcut's registry value stayed";
    EXPECT_EQ(Tree(DataFolder()), data);
}

} // namespace
