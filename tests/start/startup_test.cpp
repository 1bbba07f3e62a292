/*
 * Exercises AppStartup::Run end to end inside a sandbox that each test owns. SetUp makes a
 * temporary root with app, desktop, data and run folders, points HOME and the XDG variables at
 * them, and installs a RecordingDialogs so message boxes are captured. A test writes cfg.ini and
 * text.xml into the app folder, calls Run, and checks the Result, the captured boxes, the data
 * folder, the configuration and the desktop Log.txt, then calls Exit. The single-instance tests
 * hold a SingleInstanceLock under the mutex name and publish an InstanceWindow whose Target
 * receives what the waiting start posts.
 */
#include "app/Log.h"
#include "start/Startup.h"
#include "app/TextTable.h"
#include "config/AppConfig.h"
#include "platform/Message.h"
#include "platform/RecordingDialogs.h"
#include "platform/SingleInstance.h"
#include "platform/UserDialogs.h"
#include "tests/support/Fifo.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <regex>
#include <sstream>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace vorla;
namespace fs = std::filesystem;

namespace {

// WriteProduct appends this last, so every cfg.ini written here has one sensor section after the
// OPT lines.
constexpr const char* kSensor = "[SENSOR_1]\nSensor=12368\n";

// If the file cannot be opened, nothing is inserted into the stringstream, so the result is an
// empty string rather than an exception.
std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Registers itself on construction and unregisters on destruction, so posts can reach it only
// while it lives. Only the latest delivered message is kept.
class Target : public MessageTarget {
public:
    Target() { RegisterMessageTarget(this); }
    ~Target() override { UnregisterMessageTarget(this); }
    void deliver(const Message& msg) override {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_got = msg;
        m_has = true;
        m_cv.notify_all();
    }
    // Gives up after five seconds with nothing delivered. Because m_has is never reset, once
    // anything has arrived every later call returns at once with the newest message.
    bool Wait(Message& out) {
        std::unique_lock<std::mutex> lock(m_mutex);
        // The predicate covers a deliver that ran before Wait and any spurious wakeup.
        if (!m_cv.wait_for(lock, std::chrono::seconds(5), [this] { return m_has; })) return false;
        out = m_got;
        return true;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_cv;
    Message m_got;
    bool m_has = false;
};

// A product folder, a desktop, a data home and a runtime folder of its own.
class StartupTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The pid and the test name keep parallel runs and separate tests out of each other's
        // folders.
        root = fs::temp_directory_path() /
               ("vorla-startup-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears whatever a crashed earlier run with the same name left behind.
        fs::remove_all(root);
        for (const char* d : {"app", "desktop", "data", "run"}) fs::create_directories(root / d);
        // Restricts the runtime folder to its owner (0700), as the XDG base directory rules
        // require of XDG_RUNTIME_DIR.
        fs::permissions(root / "run", fs::perms::owner_all);
        // These are process-wide, so the desktop (where Log.txt is read), the data home and the
        // runtime folder all resolve inside root.
        setenv("HOME", root.c_str(), 1);
        setenv("XDG_DESKTOP_DIR", (root / "desktop").c_str(), 1);
        setenv("XDG_DATA_HOME", (root / "data").c_str(), 1);
        setenv("XDG_RUNTIME_DIR", (root / "run").c_str(), 1);
        SetDialogs(&dialogs);
    }
    void TearDown() override {
        // The recorder is detached before the dialogs member it points to is destroyed.
        SetDialogs(nullptr);
        LogStart(0);
        ClearTexts();
        fs::remove_all(root);
    }

    void WriteProduct(const std::string& opt, const std::string& texts) {
        // Each call truncates both files. cfg.ini is the OPT section with Debug=2 and
        // MacProtocol=1, then the test's own lines, then kSensor. The texts go inside
        // <language><config>.
        std::ofstream(root / "app" / "cfg.ini") << "[OPT]\nDebug=2\nMacProtocol=1\n" << opt << kSensor;
        std::ofstream(root / "app" / "text.xml") << "<language><config>" << texts << "</config></language>";
    }
    // Has a trailing slash, the same form the first test expects from vorla::AppFolder().
    std::string AppFolder() const { return (root / "app").generic_string() + "/"; }
    std::string Log() const { return ReadFile(root / "desktop" / "Log.txt"); }
    // Flattens each recorded box to "caption: text" so a whole run can be compared against one
    // vector literal.
    std::vector<std::string> Boxes() const {
        std::vector<std::string> out;
        for (const RecordedBox& b : dialogs.Boxes()) out.push_back(b.caption + ": " + b.text);
        return out;
    }

    fs::path root;
    RecordingDialogs dialogs;
};

TEST_F(StartupTest, AFirstStartPreparesEverythingForTheWindow) {
    WriteProduct("appdir=VorlaTest\nTitle=Vorla Test\n", "<tc_mutex>Vorla.Test</tc_mutex>");
    AppStartup startup;
    // ASSERT stops the test here, because nothing below means anything without an opened window.
    ASSERT_EQ(startup.Run(AppFolder()), AppStartup::Result::OpenWindow);
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(vorla::AppFolder(), AppFolder());
    const std::string data = (root / "data" / "VorlaTest").generic_string() + "/";
    EXPECT_EQ(DataFolder(), data);
    EXPECT_TRUE(fs::is_directory(data));

    startup.Exit();
    const std::string log = Log();
    // Each entry is searched for with three leading spaces, starting where the previous entry was
    // found, so the order is checked too. For example, if "Mk AppData=" came before "Launch ", the
    // search starting from Launch would fail.
    const std::vector<std::string> expected = {std::string(50, '-'), "Launch ", "Mk AppData=" + data, "Driver exit"};
    size_t at = 0;
    for (const std::string& line : expected) {
        const size_t found = log.find("   " + line, at);
        ASSERT_NE(found, std::string::npos) << line << "\nin:\n" << log;
        at = found;
    }
    // "Launch %04d-%d-%d:%dH, AppTitle=%s" with the local date and hour
    EXPECT_TRUE(std::regex_search(log, std::regex("   Launch [0-9]{4}-[0-9]{1,2}-[0-9]{1,2}:[0-9]{1,2}H, AppTitle=Vorla Test\n")))
        << log;
}

TEST_F(StartupTest, DataFolderBesideTheProgramOrNotCreated) {
    struct Case {
        const char* opt;
        std::string folder;
        bool created;
        const char* logged;
    } cases[] = {
        {"appdir=Beside\nMacPath=1\n", (root / "app" / "Beside").generic_string() + "/", true, nullptr},
        {"appdir=Beside\nMacPath=2\n", (root / "data" / "Beside").generic_string() + "/", true, nullptr},
        // A file in the way: the folder cannot be made, start-up goes on.
        {"appdir=Taken\n", (root / "data" / "Taken").generic_string() + "/", false, "CreateDirectory err=17"},
    };
    // A plain file named Taken blocks the third case's folder, yet Run still returns OpenWindow.
    std::ofstream(root / "data" / "Taken") << "a file";
    for (const auto& c : cases) {
        WriteProduct(c.opt, "");
        AppStartup startup;
        EXPECT_EQ(startup.Run(AppFolder()), AppStartup::Result::OpenWindow) << c.opt;
        EXPECT_EQ(DataFolder(), c.folder) << c.opt;
        EXPECT_EQ(fs::is_directory(c.folder), c.created) << c.opt;
        if (c.logged) {
            EXPECT_NE(Log().find(c.logged), std::string::npos) << c.opt;
        }
        startup.Exit();
    }
}

TEST_F(StartupTest, TitleRule) {
    struct Case {
        const char* titleKey;
        const char* tcTitle;
        const char* expected;
    } cases[] = {
        {"Configured", "From the texts", "Configured"},
        {"", "From the texts", "From the texts"},
        {"", "A language file title of more than 29 characters", "A language file title of more"},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        WriteProduct(std::string("appdir=V\nTitle=") + c.titleKey + "\n",
                     std::string("<tc_title>") + c.tcTitle + "</tc_title>");
        AppStartup startup;
        EXPECT_EQ(startup.Run(AppFolder()), AppStartup::Result::OpenWindow) << c.tcTitle;
        EXPECT_EQ(Config().Title, c.expected);
        startup.Exit();
    }
}

TEST_F(StartupTest, ConfigurationFailureEndsWithDataInitFailed) {
    AppStartup startup; // no cfg.ini and no text.xml at all
    EXPECT_EQ(startup.Run(AppFolder()), AppStartup::Result::ConfigFailed);
    EXPECT_EQ(Boxes(), (std::vector<std::string>{"Error: Macro Protocol is unknown", "Error: APPDATA=NULL",
                                                 "Warning: pSensorCfg is null", "Error:      Data Init failed.     "}));
    // The same AppStartup object is run again after Exit, so a second Run on one object is
    // expected to work.
    startup.Exit();

    // A broken text.xml is no error.
    dialogs.Clear();
    WriteProduct("appdir=V\n", "<tc_ok>unclosed");
    EXPECT_EQ(startup.Run(AppFolder()), AppStartup::Result::OpenWindow);
    EXPECT_TRUE(Boxes().empty());
    startup.Exit();
}

// A cfg.ini or text.xml that exists but cannot be read (a folder, a FIFO)
// counts as missing, with the boxes a missing file gives, and is named.
TEST_F(StartupTest, AnUnreadableProductFileCountsAsMissing) {
    // The same four boxes that a run with no cfg.ini at all produces.
    const std::vector<std::string> missingConfig = {"Error: Macro Protocol is unknown", "Error: APPDATA=NULL",
                                                    "Warning: pSensorCfg is null",
                                                    "Error:      Data Init failed.     "};
    struct Case {
        const char* file;
        bool fifo;
        AppStartup::Result result;
        std::vector<std::string> boxes;
        const char* problem;
    } cases[] = {
        {"cfg.ini", false, AppStartup::Result::ConfigFailed, missingConfig, "cfg.ini cannot be read: Is a directory"},
        {"cfg.ini", true, AppStartup::Result::ConfigFailed, missingConfig, "cfg.ini cannot be read: not a regular file"},
        {"text.xml", false, AppStartup::Result::OpenWindow, {}, "text.xml cannot be read: Is a directory"},
        {"text.xml", true, AppStartup::Result::OpenWindow, {}, "text.xml cannot be read: not a regular file"},
    };
    for (const Case& c : cases) {
        dialogs.Clear();
        // Every case starts from a good pair of files, then swaps one of them for a folder or a
        // FIFO.
        WriteProduct("appdir=V\n", "<tc_ok>OK</tc_ok>");
        const fs::path path = root / "app" / c.file;
        // The regular file WriteProduct just wrote must go before a directory or FIFO can stand at
        // its path.
        fs::remove(path);
        // A skipped case leaves the file removed, but the next iteration's WriteProduct writes it
        // again.
        if (c.fifo && !testsupport::kFifoAnywhere) continue; // Windows: no FIFO at a path
        if (c.fifo) {
            ASSERT_TRUE(testsupport::MakeFifo(path));
        } else {
            fs::create_directory(path);
        }
        AppStartup startup;
        EXPECT_EQ(startup.Run(AppFolder()), c.result) << c.problem;
        EXPECT_EQ(Boxes(), c.boxes) << c.problem;
        // Exactly one problem is recorded, naming the file and the reason.
        EXPECT_EQ(ProductReadProblems(), std::vector<std::string>{c.problem});
        startup.Exit();
        // Removes the empty folder or the FIFO so the next case can write a regular file there.
        fs::remove(path);
    }
}

// DataFolder is one folder inside the user's data folder: an appdir that
// would lead anywhere else is refused before anything is made.
TEST_F(StartupTest, AppdirMustBeOneFolderName) {
    // Covers a parent escape, an absolute path, a separator of either kind, and the dot names.
    for (const char* appdir : {"../../escaped", "/tmp/vorla-absolute", "a/b", "a\\b", ".", ".."}) {
        dialogs.Clear();
        WriteProduct(std::string("appdir=") + appdir + "\n", "");
        AppStartup startup;
        EXPECT_EQ(startup.Run(AppFolder()), AppStartup::Result::ConfigFailed) << appdir;
        EXPECT_EQ(Boxes(), (std::vector<std::string>{"Error: APPDATA is not one folder name: " + std::string(appdir),
                                                     "Error:      Data Init failed.     "}))
            << appdir;
        // An empty path here means no data folder was chosen.
        EXPECT_EQ(DataFolderPath(), "") << appdir;
        startup.Exit();
    }
    // Checked after the loop: none of the refused names created anything, inside or outside root.
    EXPECT_FALSE(fs::exists(root.parent_path() / "escaped"));
    EXPECT_FALSE(fs::exists("/tmp/vorla-absolute"));
    EXPECT_FALSE(fs::exists(root / "data" / "a"));
}

TEST_F(StartupTest, ASecondStartShowsTheFirstAndEnds) {
    WriteProduct("appdir=V\nTitle=Vorla Test\n", "<tc_mutex>Vorla.Test</tc_mutex>");
    SingleInstanceLock first;
    // Held in this process under the tc_mutex name, so Run sees another instance.
    ASSERT_EQ(first.Create("Vorla.Test"), SingleInstanceLock::Result::Created);

    // The first one has no window yet (and none comes): after waiting for
    // it, only the log line, with handle 0.
    AppStartup early;
    // Shortens the wait for a window that never comes, so the log shows handle 0.
    early.SetWindowWait(std::chrono::milliseconds(300));
    EXPECT_EQ(early.Run(AppFolder()), AppStartup::Result::AlreadyRunning);
    early.Exit();
    EXPECT_NE(Log().find("ALREADY_EXISTS, hWnd=0"), std::string::npos);

    // Its window is up: it is asked to come to the front, like a tray double-click.
    Target target;
    InstanceWindow window;
    // Published under the same title as Title= in cfg.ini, so the second start can find it and
    // post to target.
    ASSERT_TRUE(window.Publish("Vorla Test", &target));
    AppStartup second;
    EXPECT_EQ(second.Run(AppFolder()), AppStartup::Result::AlreadyRunning);
    second.Exit();
    Message msg;
    ASSERT_TRUE(target.Wait(msg));
    EXPECT_EQ(msg.id, WM_TRAYNOTIFY);
    EXPECT_EQ(msg.wParam, 0u);
    EXPECT_EQ(msg.lParam, WM_LBUTTONDBLCLK);
    char line[64];
    // The handle is written in hex, the form the log line uses.
    std::snprintf(line, sizeof(line), "ALREADY_EXISTS, hWnd=%x", window.Handle());
    EXPECT_NE(Log().find(line), std::string::npos);

    // Once the first ends, a start goes through.
    first.Close();
    AppStartup third;
    EXPECT_EQ(third.Run(AppFolder()), AppStartup::Result::OpenWindow);
    third.Exit();
}

// Two starts at the same moment: the one that lost the name waits for the
// winner's window and shows it; if the winner ends before its window is
// up, the waiting one takes the name and opens its own.
TEST_F(StartupTest, ASecondStartWaitsForTheFirstWindow) {
    WriteProduct("appdir=V\nTitle=Vorla Test\n", "<tc_mutex>Vorla.Test</tc_mutex>");
    {
        // The block scope destroys the lock, the window and the target before the second scenario
        // begins.
        SingleInstanceLock first;
        ASSERT_EQ(first.Create("Vorla.Test"), SingleInstanceLock::Result::Created);
        Target target;
        InstanceWindow window;
        // Publishes only after 400 ms, while Run is already waiting for the window.
        std::thread late([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(400));
            window.Publish("Vorla Test", &target);
        });
        AppStartup second;
        EXPECT_EQ(second.Run(AppFolder()), AppStartup::Result::AlreadyRunning);
        second.Exit();
        late.join();
        Message msg;
        ASSERT_TRUE(target.Wait(msg));
        EXPECT_EQ(msg.id, WM_TRAYNOTIFY);
    }
    {
        // Held through a pointer so the other thread can destroy it while Run is still waiting.
        auto first = std::make_unique<SingleInstanceLock>();
        ASSERT_EQ(first->Create("Vorla.Test"), SingleInstanceLock::Result::Created);
        std::thread ends([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(400));
            // The lock ends mid-wait, so Run takes the name itself, returns OpenWindow and logs
            // that the instance ended.
            first.reset();
        });
        AppStartup second;
        EXPECT_EQ(second.Run(AppFolder()), AppStartup::Result::OpenWindow);
        ends.join();
        second.Exit();
        EXPECT_NE(Log().find("The running instance ended before its window showed"), std::string::npos);
    }
}

TEST_F(StartupTest, MutexNameFromTheTextsOrTheBuiltInOne) {
    struct Case {
        const char* texts;
        const char* held;
        AppStartup::Result result;
    } cases[] = {
        {"", "MUTEX_BY_5730", AppStartup::Result::AlreadyRunning},
        {"<tc_mutex>Other</tc_mutex>", "MUTEX_BY_5730", AppStartup::Result::OpenWindow},
        {"<tc_mutex>Shared</tc_mutex><tc_title>Another language</tc_title>", "Shared", AppStartup::Result::AlreadyRunning},
    };
    for (const auto& c : cases) {
        WriteProduct("appdir=V\n", c.texts);
        // Declared in the loop, so the lock is released at the end of each case.
        SingleInstanceLock held;
        ASSERT_EQ(held.Create(c.held), SingleInstanceLock::Result::Created);
        AppStartup startup;
        // A zero wait makes the AlreadyRunning cases return without delay.
        startup.SetWindowWait(std::chrono::milliseconds(0)); // no window comes
        EXPECT_EQ(startup.Run(AppFolder()), c.result) << c.texts;
        startup.Exit();
    }
}

} // namespace
