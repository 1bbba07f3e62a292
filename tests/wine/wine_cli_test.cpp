// vorlactl.exe under Wine against the Linux programs: the same commands give
// the same answers on both systems, the stored files (pro.dct, curid.dct,
// .cjg, .mck) are the same bytes whichever side wrote them and each side
// reads the other's, and a profile applied from Windows leaves the virtual
// mouse (on Linux, reached over loopback TCP) with the same bytes as one
// applied from Linux.
//
// Run by the Windows build's CTest (win_cli, scripts/test --windows) with
// VORLA_WIN_BIN_DIR naming its application folder and a Wine prefix of the
// run's own (WINEPREFIX, WINEDEBUG=-all).
#include "macro/MacroCodec.h"
#include "macro/MacroFile.h"
#include "macro/MacroList.h"
#include "tests/support/RunCommand.h"
#include "tests/wine/WineCliFixture.h"
#include "vmouse/Launcher.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace vorla;
using namespace winetest;
using testsupport::Quoted;
namespace fs = std::filesystem;

namespace {

// Non-Latin names: a data folder, a profile name and a macro name and file.
const std::string kFolder = "Donn\xC3\xA9" "es-\xE6\x95\xB0\xE6\x8D\xAE";      // Données-数据
const std::string kProfileName = "Zwei\xC3\x9F \xE9\xBC\xA0";                  // Zweiß 鼠
const std::string kMacroName = "Salve \xD0\x9C\xD0\xB0\xD0\xBA\xD1\x80\xD0\xBE"; // Salve Макро

TEST_F(WineCliTest, TheProductFolderReadsTheSame) {
    fs::copy(WindowsBin(), dir / "app", fs::copy_options::recursive);
    // Everything but where the data folder is (each system's own place).
    const Result linux = Run(Side::Linux, "config --app-dir app --json");
    const Result windows = Run(Side::Windows, "config --app-dir app --json");
    EXPECT_EQ(linux.status, 0) << linux.out;
    EXPECT_EQ(windows.status, 0) << windows.out;
    EXPECT_EQ(WithoutLine(windows.out, "\"DataFolder\""), WithoutLine(linux.out, "\"DataFolder\""));
    EXPECT_NE(windows.out.find("\"DataFolder\": \"C:/users/"), std::string::npos) << windows.out;
    // A folder in cfg.ini's place is refused the same way on both sides.
    fs::remove(dir / "app" / "cfg.ini");
    fs::create_directory(dir / "app" / "cfg.ini");
    const Result broken = Both("config --app-dir app");
    EXPECT_EQ(broken.status, 1);
    EXPECT_NE(broken.out.find("cfg.ini cannot be read: Is a directory"), std::string::npos) << broken.out;
}

// Each side reads what the other wrote, and the same change to the same
// data folder gives the same bytes on both sides. (Two data folders made
// anew differ anyway: a profile's id comes from the clock.)
TEST_F(WineCliTest, StoredFilesAreTheSameBytesOnBothSides) {
    const std::string linux = "linux-" + kFolder, windows = "windows-" + kFolder;
    // Made on one side, read on the other.
    for (Side side : {Side::Linux, Side::Windows}) {
        const std::string data = side == Side::Linux ? linux : windows;
        ASSERT_EQ(Run(side, "profile set 3 name " + Quoted(kProfileName) + " --data-dir " + Quoted(data)).status, 0);
        ASSERT_EQ(Run(side, "profile set 3 current --data-dir " + Quoted(data)).status, 0);
        const Result shown = Both("profile show 3 --json --data-dir " + Quoted(data));
        EXPECT_NE(shown.out.find(kProfileName), std::string::npos) << shown.out;
        Both("profile list --data-dir " + Quoted(data));
    }
    // The same changes to copies of one data folder.
    fs::remove_all(dir / windows);
    fs::copy(dir / linux, dir / windows, fs::copy_options::recursive);
    const std::vector<std::string> sets = {
        "2 name " + Quoted(kProfileName + "2"), "2 dpi 1 2000", "2 colour 2 '#12ab34'",
        "2 rate 1 500", "2 button 1 6 'DPI down'", "2 lighting breathing '5 s'", "2 current",
    };
    for (Side side : {Side::Linux, Side::Windows}) {
        for (const std::string& set : sets) {
            const std::string data = side == Side::Linux ? linux : windows;
            const Result r = Run(side, "profile set " + set + " --data-dir " + Quoted(data));
            EXPECT_EQ(r.status, 0) << Name(side) << ": profile set " << set << "\n" << r.out;
        }
    }
    for (const char* file : {"pro.dct", "curid.dct"})
        EXPECT_TRUE(Bytes(dir / linux / file) == Bytes(dir / windows / file)) << file << " differs";

    // Profile files: exported alike, and each imports the other's.
    ASSERT_EQ(Run(Side::Linux, "profile export 2 l.cjg --data-dir " + Quoted(linux)).status, 0);
    ASSERT_EQ(Run(Side::Windows, "profile export 2 w.cjg --data-dir " + Quoted(windows)).status, 0);
    EXPECT_FALSE(Bytes(dir / "l.cjg").empty());
    EXPECT_TRUE(Bytes(dir / "l.cjg") == Bytes(dir / "w.cjg")) << ".cjg differs";
    EXPECT_EQ(Run(Side::Linux, "profile import w.cjg 4 --data-dir " + Quoted(linux)).status, 0);
    EXPECT_EQ(Run(Side::Windows, "profile import l.cjg 4 --data-dir " + Quoted(windows)).status, 0);
    EXPECT_TRUE(Bytes(dir / linux / "pro.dct") == Bytes(dir / windows / "pro.dct")) << "pro.dct differs after the imports";
}

// A macro imported on one side reads the same on both; the files the two
// sides write hold the same record but for the id an import gives.
TEST_F(WineCliTest, MacrosAreTheSameFilesOnBothSides) {
    MacroRecord burst = NewMacroRecord(kMacroName);
    burst.Events[0] = {0x41, 1, 10};
    burst.Events[1] = {0x41, 0, 25};
    int err = 0;
    const std::string file = kMacroName + ".mck";
    ASSERT_TRUE(WriteMacroFile((dir / file).string(), burst, err)) << err;
    MacroRecord stored[2];
    for (Side side : {Side::Linux, Side::Windows}) {
        const std::string data = side == Side::Linux ? "linux" : "windows";
        const Result r = Run(side, "macro import " + Quoted(file) + " --data-dir " + data);
        EXPECT_EQ(r.status, 0) << Name(side) << "\n" << r.out;
        const fs::path inLibrary = dir / data / "Mac" / file;
        ASSERT_EQ(ReadMacroFile(inLibrary.string(), 0, stored[side == Side::Windows], err), MacroFileResult::Ok)
            << Name(side) << " wrote no readable " << inLibrary;
        const Result shown = Both("macro show " + Quoted(kMacroName) + " --json --data-dir " + data);
        EXPECT_EQ(shown.status, 0) << shown.out;
        Both("macro list --data-dir " + data);
        // Exported: the library's file as it is.
        EXPECT_EQ(Run(side == Side::Linux ? Side::Windows : Side::Linux,
                      "macro export " + Quoted(kMacroName) + " " + data + ".mck --data-dir " + data)
                      .status,
                  0);
        EXPECT_TRUE(Bytes(dir / (data + ".mck")) == Bytes(inLibrary)) << data;
    }
    stored[1].dwID = stored[0].dwID;
    EXPECT_EQ(std::memcmp(&stored[0], &stored[1], sizeof(MacroRecord)), 0) << "the records differ";
    EXPECT_EQ(MacroName(stored[1]), kMacroName);
}

TEST_F(WineCliTest, BrokenFilesAreRefusedAlike) {
    std::ofstream(dir / "junk.cjg") << std::string(300, 'j');
    std::ofstream(dir / "junk.mck") << std::string(834, 'j');
    std::ofstream(dir / "short.mck") << "short";
    fs::create_directory(dir / "folder.cjg");
    const char* commands[] = {
        "profile import junk.cjg 2 --data-dir d",
        "profile import folder.cjg --data-dir d",
        "profile import missing.cjg --data-dir d",
        "macro import junk.mck --data-dir d",
        "macro import short.mck --data-dir d",
        "profile set 9 name x --data-dir d",
        "profile export 1 folder.cjg --data-dir d",
    };
    for (const char* command : commands) {
        const Result r = Both(command);
        EXPECT_NE(r.status, 0) << command << "\n" << r.out;
    }
}

TEST_F(WineDeviceTest, AProfileAppliedFromWindowsLeavesTheSameBytes) {
    const std::vector<uint8_t> powerOn = mouse->Bytes("general");
    for (const char* set : {"1 dpi 2 3000", "1 colour 1 '#ff8000'", "1 button 1 6 'Mode switch'", "1 rate 1 250"})
        ASSERT_EQ(Run(Side::Linux, std::string("profile set ") + set + " --data-dir d").status, 0) << set;

    std::vector<uint8_t> applied[2][3];
    for (Side side : {Side::Windows, Side::Linux}) {
        Do("reset");
        const Result r = Run(side, "device apply --data-dir d");
        EXPECT_EQ(r.status, 0) << Name(side) << "\n" << r.out;
        const char* blocks[3] = {"general", "matrix", "mode"};
        for (int b = 0; b < 3; ++b) applied[side == Side::Windows][b] = mouse->Bytes(blocks[b]);
    }
    for (int b = 0; b < 3; ++b) {
        EXPECT_FALSE(applied[0][b].empty());
        EXPECT_TRUE(applied[0][b] == applied[1][b]) << "block " << b << " differs";
    }
    EXPECT_FALSE(applied[1][0] == powerOn) << "the apply changed nothing";

    // What the mouse says about itself reads the same.
    Both("device info --json --data-dir d");
}

// The listener and the device notices on Windows: a press on the virtual
// mouse arrives as an event, an unplug and a plug as notices.
TEST_F(WineDeviceTest, WatchSeesPressesAndPlugs) {
    const std::string command = "cd " + Quoted(dir.string()) + " && wine " + Quoted(WindowsBin() + "/vorlactl.exe") +
                                " device watch --count 1 --seconds 40 --data-dir d 2>&1";
    FILE* p = ::popen(command.c_str(), "r");
    ASSERT_NE(p, nullptr);
    char line[512];
    ASSERT_NE(std::fgets(line, sizeof(line), p), nullptr);
    EXPECT_NE(std::string(line).find("watching (mouse found)"), std::string::npos) << line;
    // The notices' connection is made by the notifier's own thread.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    std::string shown;
    while ((shown = Do("show")).find("watching plug notices: 1") == std::string::npos &&
           std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_NE(shown.find("watching plug notices: 1"), std::string::npos) << shown;
    Do("unplug");
    ASSERT_NE(std::fgets(line, sizeof(line), p), nullptr);
    EXPECT_EQ(std::string(line), "device out\r\n");
    Do("plug");
    ASSERT_NE(std::fgets(line, sizeof(line), p), nullptr);
    EXPECT_EQ(std::string(line), "device in, found\r\n");
    Do("press 6");
    std::string rest;
    while (std::fgets(line, sizeof(line), p)) rest += line;
    EXPECT_EQ(WEXITSTATUS(::pclose(p)), 0);
    EXPECT_NE(rest.find("event 01 03 06 00: DPI-3"), std::string::npos) << rest;
}

} // namespace
