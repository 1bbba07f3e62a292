// vorlactl on both sides of one data folder: the Linux program and the
// Windows one under Wine (VORLA_WIN_BIN_DIR, set by scripts/test --windows),
// each run in a scratch folder of the test's own so that relative paths, and
// with them every message, are the same on both sides.
#pragma once

#include "tests/support/RunCommand.h"
#include "vmouse/Launcher.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace winetest {

using testsupport::Quoted;
namespace fs = std::filesystem;

const std::string kLinuxBin = VORLA_BIN_DIR;

inline std::string WindowsBin() {
    const char* dir = std::getenv("VORLA_WIN_BIN_DIR");
    return dir ? dir : "";
}

inline std::vector<uint8_t> Bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct Result {
    int status = -1;
    std::string out; // stdout and stderr, line ends as on Linux
};

// `text` without the line that holds `key`.
inline std::string WithoutLine(const std::string& text, const std::string& key) {
    const size_t at = text.find(key);
    if (at == std::string::npos) return text;
    const size_t start = text.rfind('\n', at);
    const size_t end = text.find('\n', at);
    return text.substr(0, start == std::string::npos ? 0 : start) + (end == std::string::npos ? "" : text.substr(end));
}

enum class Side { Linux, Windows };
inline const char* Name(Side side) { return side == Side::Linux ? "Linux" : "Windows"; }

class WineCliTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (WindowsBin().empty()) GTEST_SKIP() << "VORLA_WIN_BIN_DIR is not set (scripts/test --windows sets it)";
        dir = fs::temp_directory_path() /
              ("vorla-wine-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // One vorlactl command, run in the test's folder, so that relative paths
    // (and with them every message) are the same on both sides.
    Result Run(Side side, const std::string& args) const {
        const std::string program = side == Side::Linux ? Quoted(kLinuxBin + "/vorlactl")
                                                        : "wine " + Quoted(WindowsBin() + "/vorlactl.exe");
        const auto r = testsupport::RunCommand("cd " + Quoted(dir.string()) + " && " + program + " " + args + " 2>&1");
        Result out{r.status, {}};
        for (char c : r.out)
            if (c != '\r') out.out += c;
        return out;
    }

    // The same command on both sides: the same status and the same words.
    Result Both(const std::string& args) const {
        const Result linux = Run(Side::Linux, args);
        const Result windows = Run(Side::Windows, args);
        EXPECT_EQ(windows.status, linux.status) << args;
        EXPECT_EQ(windows.out, linux.out) << args;
        return linux;
    }

    fs::path dir;
};

// The virtual mouse on Linux, reached from Windows over loopback TCP.
class WineDeviceTest : public WineCliTest {
protected:
    void SetUp() override {
        WineCliTest::SetUp();
        if (IsSkipped()) return;
        mouse = std::make_unique<vmouse::PrivateMouse>(kLinuxBin + "/vorla-vmouse", "tcp:127.0.0.1:0");
        ASSERT_TRUE(mouse->Running()) << mouse->Error();
    }
    void TearDown() override {
        mouse.reset();
        WineCliTest::TearDown();
    }
    std::string Do(const std::string& command) const {
        std::string reply;
        EXPECT_TRUE(mouse->Run(command, reply)) << command << ": " << reply;
        return reply;
    }
    std::unique_ptr<vmouse::PrivateMouse> mouse;
};

} // namespace winetest
