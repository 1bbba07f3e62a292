// vorlactl apps: the rules from the command line, and `apps watch` on a
// private X server with a real window manager: two real X programs brought
// to the front with xdotool leave the virtual mouse with exactly the mapped
// profiles' bytes; focus that flickers writes once; a switch while the mouse
// is away is made when it arrives; a second watch stays out.
#include "tests/support/RunCommand.h"
#include "tests/support/TestFolder.h"
#include "tests/support/VmouseProcess.h"
#include "tests/support/XDesktop.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

namespace fs = std::filesystem;
using testsupport::CommandResult;

namespace {

// Each test gets its own folder with empty data and sys subfolders. QUORVEL_SYSFS points at the
// sys folder and HOME at the test folder, so every vorlactl started from here inherits both.
class AppsTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = testsupport::TestFolder("vorla-apps-");
        fs::create_directories(dir / "data");
        fs::create_directories(dir / "sys");
        ::setenv("QUORVEL_SYSFS", (dir / "sys").c_str(), 1);
        ::setenv("HOME", dir.c_str(), 1);
    }
    // Only QUORVEL_SYSFS is unset here; HOME keeps pointing at this test's folder for the rest of
    // the process.
    void TearDown() override { ::unsetenv("QUORVEL_SYSFS"); }
    // An empty `data` means the fixture's own data folder. For example, Ctl("apps list") runs
    // vorlactl from the build folder with --app-dir set to that same folder and --data-dir set to
    // dir/data.
    std::string Ctl(const std::string& args, const std::string& data = "") const {
        return std::string(VORLA_BIN_DIR) + "/vorlactl " + args + " --app-dir " + VORLA_BIN_DIR + " --data-dir " +
               (data.empty() ? (dir / "data").string() : data);
    }
    CommandResult Run(const std::string& args, const std::string& data = "") const {
        // Standard error goes into the captured output, which is where the tests look for
        // vorlactl's messages.
        return testsupport::RunCommand(Ctl(args, data) + " 2>&1");
    }
    fs::path dir;
};

using Blocks = std::array<std::vector<uint8_t>, 3>;
// The three blocks are read in a fixed order, so two Blocks compare equal only when every block
// matches byte for byte.
Blocks MouseBytes(const testsupport::VmouseProcess& vm) {
    return {vm.Bytes("general"), vm.Bytes("matrix"), vm.Bytes("mode")};
}

// Waits up to `ms` for the mouse to hold `want`.
bool MouseHolds(const testsupport::VmouseProcess& vm, const Blocks& want, int ms = 5000) {
    // Polls every 20 ms, so the default 5000 ms gives at most 250 reads. It returns as soon as all
    // three blocks match, so a write that ends early is not waited out.
    for (int waited = 0; waited < ms; waited += 20) {
        if (MouseBytes(vm) == want) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

unsigned FeatureSets(const testsupport::VmouseProcess& vm) {
    const std::string show = vm.Do("show");
    // The count is read from just after the 11 characters of "transfers: ". When the show text has
    // no such label, the result is 0.
    const size_t at = show.find("transfers: ");
    return at == std::string::npos ? 0 : unsigned(std::stoul(show.substr(at + 11)));
}

size_t Count(const std::string& text, const std::string& part) {
    size_t n = 0;
    // The search restarts one character after each match, so overlapping matches count too: "aaa"
    // holds "aa" twice.
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

} // namespace

// The steps share one data folder and run in order, so each step sees what the earlier ones
// stored. An empty expected text always matches, because find("") returns 0. Status 2 marks usage
// errors; status 1 marks a failure such as removing a rule that is not there.
TEST_F(AppsTest, RulesFromTheCommandLine) {
    const struct {
        const char* args;
        int status;
        const char* out;
    } steps[] = {
        {"apps list", 0, "every other program: leave the profile as it is"},
        {"apps add /usr/games/Game.bin 3", 0, ""},
        {"apps add --class steam_app_7 5", 0, ""},
        {"apps add other 2", 0, ""},
        {"apps add game 6", 2, "\"6\" is not a profile 1 to 5"},
        {"apps add other never", 2, "is not a profile 1 to 5 or leave"},
        {"apps add", 2, "usage"},
        {"apps list", 0, "program Game.bin -> profile 3\nclass   steam_app_7 -> profile 5\nevery other program -> profile 2"},
        {"apps list --json", 0, "\"name\": \"Game.bin\",\n      \"profile\": 3"},
        {"apps remove Game.bin", 0, ""},
        {"apps remove Game.bin", 1, "there is no rule for program Game.bin"},
        {"apps remove other", 0, ""},
        {"apps list --json", 0, "\"other\": \"leave\""},
    };
    for (const auto& s : steps) {
        const CommandResult r = Run(s.args);
        EXPECT_EQ(r.status, s.status) << s.args << "\n" << r.out;
        EXPECT_NE(r.out.find(s.out), std::string::npos) << s.args << "\n" << r.out;
    }
    // After the remove steps, apps.txt no longer holds the Game.bin rule.
    EXPECT_EQ(testsupport::FileText(dir / "data" / "apps.txt").find("program Game.bin"), std::string::npos);

    // A broken file: list names its line and keeps it; a change moves it aside first.
    { std::ofstream(dir / "data" / "apps.txt") << "class steam_app_7 = 5\nprogram x = eleven\n"; }
    CommandResult r = Run("apps list");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("apps.txt, line 2: \"eleven\" is not a profile 1-5"), std::string::npos) << r.out;
    // A change to a broken file still succeeds. The message says where the old text went, and
    // apps.txt.bad holds that text unchanged.
    r = Run("apps add tool 1");
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("it is kept as"), std::string::npos) << r.out;
    EXPECT_EQ(testsupport::FileText(dir / "data" / "apps.txt.bad"), "class steam_app_7 = 5\nprogram x = eleven\n");
    // Only the new rule is checked; the broken lines were moved aside rather than kept in
    // apps.txt.
    r = Run("apps list");
    EXPECT_NE(r.out.find("program tool -> profile 1"), std::string::npos) << r.out;
}

TEST_F(AppsTest, WatchSwitchesForTheProgramInFront) {
    testsupport::XDesktop desktop;
    ASSERT_TRUE(desktop.Ready()) << desktop.Error();
    testsupport::VmouseProcess vm;
    ASSERT_TRUE(vm.Ready());

    // Three profiles that differ, and what a plain Apply writes for each.
    ASSERT_EQ(Run("profile set 2 dpi 1 2500").status, 0);
    // Profiles 2 and 3 each get their own DPI level 1 and colour 1, while profile 1 keeps its
    // defaults.
    ASSERT_EQ(Run("profile set 2 colour 1 '#abcdef'").status, 0);
    ASSERT_EQ(Run("profile set 3 dpi 1 1500").status, 0);
    ASSERT_EQ(Run("profile set 3 colour 1 '#123456'").status, 0);
    // The array is indexed by profile number, so index 0 stays unused.
    std::array<Blocks, 4> expected;
    for (int n : {1, 2, 3}) {
        // Each profile is made current and applied. The bytes the mouse then holds are what a
        // switch by the watch must leave behind.
        ASSERT_EQ(Run("profile set " + std::to_string(n) + " current").status, 0);
        const CommandResult applied = Run("device apply");
        ASSERT_EQ(applied.status, 0) << applied.out;
        expected[size_t(n)] = MouseBytes(vm);
    }
    // The three results must differ pairwise; otherwise MouseHolds could not tell which profile
    // was written.
    ASSERT_NE(expected[1], expected[2]);
    ASSERT_NE(expected[2], expected[3]);
    ASSERT_NE(expected[1], expected[3]);
    // The mouse starts out holding profile 1, which neither rule maps to, so every switch the
    // watch makes shows in the bytes.
    ASSERT_EQ(Run("profile set 1 current").status, 0);
    ASSERT_EQ(Run("device apply").status, 0);

    // The focus programs live in a tests folder beside the build folder. The program rule uses the
    // full path of focus_window_a.
    const std::string tests = fs::path(VORLA_BIN_DIR).parent_path().string() + "/tests/";
    ASSERT_EQ(Run("apps add " + tests + "focus_window_a 2").status, 0);
    ASSERT_EQ(Run("apps add --class Beta 3").status, 0); // focus_window_b by its WM_CLASS

    // Start is given the id file's descriptor, and the parent closes its own copy afterwards. The
    // lambda then waits up to 300 × 10 ms = 3 s for the file to hold text, and strips trailing
    // newlines from the window id it returns.
    auto windowOf = [&](const std::string& program, const std::string& cls) {
        const fs::path idFile = dir / (cls + ".id");
        const int fd = ::open(idFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        desktop.Start({tests + program, cls}, fd);
        ::close(fd);
        for (int i = 0; i < 300 && testsupport::FileText(idFile).empty(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::string id = testsupport::FileText(idFile);
        while (!id.empty() && id.back() == '\n') id.pop_back();
        return id;
    };
    const std::string a = windowOf("focus_window_a", "Alpha"), b = windowOf("focus_window_b", "Beta");
    ASSERT_FALSE(a.empty());
    ASSERT_FALSE(b.empty());
    // --sync makes xdotool return only once the window is active. A nonzero exit fails the
    // expectation, but the test goes on.
    auto activate = [](const std::string& window) {
        EXPECT_EQ(std::system(("xdotool windowactivate --sync " + window + " 2>/dev/null").c_str()), 0) << window;
    };

    activate(a); // in front when the watch starts: its first switch
    const fs::path log = dir / "watch.out";
    const int logFd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // The shell execs vorlactl, so the pid Spawn returns belongs to the watch itself. The second
    // watch's message is expected to name exactly that pid.
    const pid_t watch = testsupport::Spawn({"sh", "-c", "exec " + Ctl("apps watch") + " 2>&1"}, logFd);
    ::close(logFd);
    // Waits up to 500 × 10 ms = 5 s for the watch to report that it has started, then checks the
    // full X11 line.
    for (int i = 0; i < 500 && testsupport::FileText(log).find("watching") == std::string::npos; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_NE(testsupport::FileText(log).find("watching the program in front with X11"), std::string::npos)
        << testsupport::FileText(log);

    // A second watch stays out and says who switches.
    const CommandResult second = Run("apps watch");
    // A second watch ends with status 1 instead of switching profiles alongside the first one.
    EXPECT_EQ(second.status, 1);
    EXPECT_NE(second.out.find("vorlactl apps watch (process " + std::to_string(watch) + ") switches the profiles"),
              std::string::npos)
        << second.out;

    // A was in front when the watch started, so its first switch writes profile 2.
    EXPECT_TRUE(MouseHolds(vm, expected[2])) << testsupport::FileText(log);
    activate(b);
    EXPECT_TRUE(MouseHolds(vm, expected[3])) << testsupport::FileText(log);
    // The switch also shows in profile list as the current mark.
    EXPECT_NE(Run("profile list").out.find("* 3"), std::string::npos);

    // Alt-tab back and forth, staying on A: one write, for A.
    const unsigned setsBefore = FeatureSets(vm);
    // The comma operator activates A, then B, three times over; A ends in front.
    for (int i = 0; i < 3; ++i) activate(a), activate(b);
    activate(a);
    EXPECT_TRUE(MouseHolds(vm, expected[2])) << testsupport::FileText(log);
    std::this_thread::sleep_for(std::chrono::milliseconds(800)); // anything more would have come by now
    const unsigned oneWrite = FeatureSets(vm) - setsBefore;
    // Profile 2 is written twice: once at start and once after the flicker. Profile 3 is written
    // only once, for the activation before the flicker, so the six quick changes add no writes of
    // their own.
    EXPECT_EQ(Count(testsupport::FileText(log), "profile 2 written"), 2u) << testsupport::FileText(log);
    EXPECT_EQ(Count(testsupport::FileText(log), "profile 3 written"), 1u) << testsupport::FileText(log);
    // Only checks that the write after the flicker made some transfers; the exact count is not
    // fixed.
    EXPECT_GT(oneWrite, 0u);

    // Without the mouse the switch is kept, and made when it arrives.
    vm.Do("unplug");
    // Gives the watch time to see the mouse gone before B comes to the front.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    activate(b);
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    EXPECT_NE(testsupport::FileText(log).find("no mouse connected: profile 3 is kept until it arrives"),
              std::string::npos)
        << testsupport::FileText(log);
    vm.Do("plug");
    // Allows 8 s instead of the default 5 s for the mouse to return and the kept profile to be
    // written.
    EXPECT_TRUE(MouseHolds(vm, expected[3], 8000)) << testsupport::FileText(log);

    // The watch is ended before the log is read, so the log holds everything it printed.
    testsupport::EndProcess(watch);
    const std::string out = testsupport::FileText(log);
    // The watch names a program by its base name and its class, followed by the rule that matched.
    EXPECT_NE(out.find("focus_window_a (class Alpha): program focus_window_a -> profile 2; switching to profile 2"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("(class Beta): class Beta -> profile 3"), std::string::npos) << out;
}
