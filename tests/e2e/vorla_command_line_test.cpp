// build/bin/vorla without a display: --help and --version answer, a start
// says in one line what it needs instead of the window system's abort, and
// the skin gallery is drawn off screen.
#include "tests/support/RunCommand.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;
using testsupport::Quoted;
using testsupport::RunCommand;

namespace {

// Runs vorla with no display at all; stdout and stderr apart.
struct Output {
    int status;
    std::string out, err;
};

Output Vorla(const std::string& env, const std::string& args, const fs::path& scratch) {
    const fs::path err = scratch / "stderr.txt";
    const auto r = RunCommand("env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM HOME=" + Quoted(scratch.string()) +
                              " XDG_RUNTIME_DIR=" + Quoted(scratch.string()) + " " + env + " " VORLA_BIN_DIR "/vorla " +
                              args + " 2>" + Quoted(err.string()));
    std::string errText;
    if (FILE* f = std::fopen(err.c_str(), "r")) {
        char buf[4096];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof(buf), f)) > 0) errText.append(buf, n);
        std::fclose(f);
    }
    return {r.status, r.out, errText};
}

} // namespace

TEST(VorlaCommandLine, WithoutADisplay) {
    const fs::path scratch = fs::temp_directory_path() / "vorla-command-line";
    fs::remove_all(scratch);
    fs::create_directories(scratch);
    fs::permissions(scratch, fs::perms::owner_all);
    const std::string noDisplay =
        "vorla: no display (DISPLAY and WAYLAND_DISPLAY are not set): Vorla needs a desktop session; for a picture "
        "of its window without one, run: xvfb-run -a vorla --screenshot window.png\n";
    struct Case {
        const char* what;
        std::string env, args;
        int status;
        std::string outStart, err; // err: exactly, or "*" for any text starting with "vorla: "
    } cases[] = {
        {"help", "", "--help", 0, "usage: vorla ", ""},
        {"version", "", "--version", 0, "vorla 1.", ""},
        {"a start", "", "", 1, "", noDisplay},
        {"a screenshot", "", "--screenshot " + (scratch / "w.png").string(), 1, "", noDisplay},
        {"X asked for by name", "QT_QPA_PLATFORM=xcb", "", 1, "", noDisplay},
        {"a missing file name", "", "--screenshot", 2, "", "*"},
    };
    for (const Case& c : cases) {
        const Output o = Vorla(c.env, c.args, scratch);
        EXPECT_EQ(o.status, c.status) << c.what << "\n" << o.out << o.err;
        EXPECT_EQ(o.out.rfind(c.outStart, 0), 0u) << c.what << "\n" << o.out;
        if (c.err == "*") {
            EXPECT_EQ(o.err.rfind("vorla: ", 0), 0u) << c.what << "\n" << o.err;
        } else {
            EXPECT_EQ(o.err, c.err) << c.what;
        }
    }
    fs::remove_all(scratch);
}
