/*
 * Tests the log. LogStart's level picks the writer: 0 writes nothing, 1 writes to the debugger
 * sink, 2 writes to Log.txt in the folder XDG_DESKTOP_DIR names. The tests also cover the file's
 * size check at start, the cut of debugger output, hex dumps, a file that cannot be opened, and
 * entries from several threads. The fixture gives each test its own temporary folder, points
 * XDG_DESKTOP_DIR at it and captures debugger output in g_debugLines. TearDown detaches the sink
 * and sets level 0 before removing the folder.
 */
#include "app/Log.h"
#include "tests/support/TestFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

using namespace vorla;
using testsupport::FileText;
namespace fs = std::filesystem;

namespace {

// Filled by Capture, a free function with no state of its own, which SetUp installs as the sink.
std::vector<std::string> g_debugLines;
void Capture(const std::string& text) { g_debugLines.push_back(text); }

class LogTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The folder name joins the random seed and the test's name, so tests do not share a
        // folder.
        dir = fs::temp_directory_path() / ("vorla-log-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        // Overwrite 1 makes each test's folder replace any earlier value.
        setenv("XDG_DESKTOP_DIR", dir.c_str(), 1);
        g_debugLines.clear();
        SetDebugOutputSink(&Capture);
    }
    void TearDown() override {
        SetDebugOutputSink(nullptr);
        LogStart(0);
        fs::remove_all(dir);
    }
    fs::path dir;
};

} // namespace

TEST_F(LogTest, LevelsChooseTheWriter) {
    LogStart(0);
    LogPrint("off %d", 1);
    EXPECT_TRUE(g_debugLines.empty());
    EXPECT_FALSE(fs::exists(dir / "Log.txt"));

    LogStart(1);
    LogPrint("debugger %d", 2);
    ASSERT_EQ(g_debugLines.size(), 1u);
    EXPECT_EQ(g_debugLines[0], "debugger 2");
    EXPECT_FALSE(fs::exists(dir / "Log.txt"));

    LogStart(2);
    LogPrint("file %s", "entry");
    const std::string text = FileText(dir / "Log.txt");
    // "\nMM:SS.mmm   file entry"
    ASSERT_EQ(text.size(), 1 + 12 + 10u);
    EXPECT_EQ(text[0], '\n');
    EXPECT_EQ(text[3], ':');
    EXPECT_EQ(text[6], '.');
    EXPECT_EQ(text.substr(10, 3), "   ");
    EXPECT_EQ(text.substr(13), "file entry");
}

TEST_F(LogTest, FileOverLimitIsEmptiedAtStartButNotAtLimit) {
    struct Case {
        size_t size;
        bool emptied;
    } cases[] = {{512000, false}, {512001, true}};
    for (const auto& c : cases) {
        {
            std::ofstream out(dir / "Log.txt", std::ios::binary | std::ios::trunc);
            out << std::string(c.size, 'x');
        }
        LogStart(2);
        EXPECT_EQ(fs::file_size(dir / "Log.txt"), c.emptied ? 0u : c.size) << c.size;
    }
}

TEST_F(LogTest, DebuggerOutputIsCutAt511ButFileKeepsAll) {
    const std::string longText(600, 'a');
    LogStart(1);
    LogPrint("%s", longText.c_str());
    ASSERT_EQ(g_debugLines.size(), 1u);
    // 600 ASCII characters reach the debugger as 511.
    EXPECT_EQ(g_debugLines[0].size(), 511u);

    // Characters, not bytes: 600 two-byte characters keep 511 of them.
    g_debugLines.clear();
    std::string accented;
    for (int i = 0; i < 600; ++i) accented += "\xC3\xA9";
    LogPrint("%s", accented.c_str());
    ASSERT_EQ(g_debugLines.size(), 1u);
    // Each é is two bytes, so 511 characters are 1022 bytes and no character is split.
    EXPECT_EQ(g_debugLines[0], accented.substr(0, 2 * 511));

    LogStart(2);
    LogPrint("%s", longText.c_str());
    // The file writer keeps all 600 characters.
    EXPECT_NE(FileText(dir / "Log.txt").find(longText), std::string::npos);
}

TEST_F(LogTest, HexDump) {
    LogStart(1);
    std::vector<unsigned char> bytes(23);
    // The bytes are 0, 11, 22 and so on up to 242, all of which fit in a byte.
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<unsigned char>(i * 11);
    LogHexDump(bytes.data(), bytes.size(), 32, "LED:");
    ASSERT_EQ(g_debugLines.size(), 1u);
    EXPECT_EQ(g_debugLines[0].substr(0, 9), "\nLED: 00 ");
    // 23 bytes fit within 32 per line, so there is one line: a line break, "LED:" and a space (6
    // characters), then three characters per byte.
    EXPECT_EQ(g_debugLines[0].size(), 6 + 23 * 3u);

    g_debugLines.clear();
    const unsigned char four[] = {0xab, 0x01, 0xff, 0x10};
    // Two bytes per line make two lines. Only the first starts with a line break, and every byte
    // is followed by a space.
    LogHexDump(four, 4, 2, "P");
    ASSERT_EQ(g_debugLines.size(), 2u);
    EXPECT_EQ(g_debugLines[0], "\nP ab 01 ");
    EXPECT_EQ(g_debugLines[1], "P ff 10 ");

    g_debugLines.clear();
    // A null prefix leaves only the bytes.
    LogHexDump(four, 4, 4, nullptr);
    ASSERT_EQ(g_debugLines.size(), 1u);
    EXPECT_EQ(g_debugLines[0], "ab 01 ff 10 ");

    g_debugLines.clear();
    LogHexDump(four, 0, 4, "x");
    // A zero length or a null pointer writes nothing at all.
    LogHexDump(nullptr, 4, 4, "x");
    EXPECT_TRUE(g_debugLines.empty());
}

TEST_F(LogTest, LogFileThatCannotBeOpened) {
    // At log start: one "Open Log failed", and the debugger output stays the writer.
    setenv("XDG_DESKTOP_DIR", (dir / "no-such-folder").c_str(), 1);
    LogStart(2);
    LogPrint("to the debugger %d", 1);
    // The failure is reported once at start, then entries go to the debugger.
    EXPECT_EQ(g_debugLines, (std::vector<std::string>{"Open Log failed", "to the debugger 1"}));

    // Later: the file writer costs one "Open Log failed" per entry.
    setenv("XDG_DESKTOP_DIR", dir.c_str(), 1);
    LogStart(2);
    // Removing the folder after LogStart makes every entry fail to reach the file. Each one costs
    // a failure line, and its own text is lost.
    fs::remove_all(dir);
    g_debugLines.clear();
    LogPrint("lost %d", 1);
    LogPrint("lost %d", 2);
    EXPECT_EQ(g_debugLines, (std::vector<std::string>{"Open Log failed", "Open Log failed"}));
}

TEST_F(LogTest, EntriesFromSeveralThreadsStayWhole) {
    LogStart(2);
    constexpr int kThreads = 4, kEntries = 200;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([t] {
            // Each entry is "thread N entry NNN " followed by 100 copies of a letter chosen by N,
            // so a mixed line would show in its length or its tail.
            for (int i = 0; i < kEntries; ++i) LogPrint("thread %d entry %03d %s", t, i, std::string(100, 'a' + t).c_str());
        });
    for (auto& th : threads) th.join();

    std::istringstream in(FileText(dir / "Log.txt"));
    std::string line;
    int entries = 0;
    std::getline(in, line); // the file starts with a line break
    while (std::getline(in, line)) {
        ++entries;
        // A 12-character stamp, a 19-character prefix and 100 letters. The entry number is padded
        // to three digits, so every line has the same length.
        ASSERT_EQ(line.size(), 12u + 19u + 100u) << line; // stamp, "thread N entry NNN ", text
        // Index 12 + 7 is the thread digit after "thread ", and that thread's letter must fill the
        // tail.
        const char mark = line[12 + 7];
        EXPECT_EQ(line.substr(line.size() - 100), std::string(100, char('a' + (mark - '0')))) << line;
    }
    // Every entry of every thread arrived, none lost and none doubled.
    EXPECT_EQ(entries, kThreads * kEntries);
}
