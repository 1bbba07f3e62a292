// The zip for Windows, unpacked and run as a user would: vorla.exe under Wine
// on a private X server (scripts/xvfb-test) in a Wine prefix of the run's own,
// with the Linux virtual mouse reached over loopback TCP. The window shows
// shaped by its skin, its icon docks in the X server's tray, a click on a
// page tab turns the page, a click on Apply
// leaves the virtual mouse with the same bytes as the Linux vorlactl writes
// for the same profile, a DPI button pressed on the mouse shows the popup in
// the screen's corner, and a second start shows the first window instead of
// opening another.
//
// Run by the Windows build's CTest (win_window, scripts/test --windows) with
// VORLA_WIN_ZIP naming the zip and VORLA_WINDOW_SHOT where the screenshot goes.
#include "tests/support/RunCommand.h"
#include "vmouse/Launcher.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>

#include <xcb/xcb.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace std::chrono_literals;
using testsupport::Quoted;
using testsupport::RunCommand;
namespace fs = std::filesystem;

namespace {

const std::string kLinuxBin = VORLA_BIN_DIR;
// The bundled product's caption and places (product/cfg.ini, text.xml).
const char* const kCaption = "Vorla Gaming Mouse";
const QPoint kDpiPageTab(737, 66);  // the middle of rcNaviBtn3
const QPoint kApply(716 + 60, 646 + 16); // ptApply and half the apply button
const QRect kPageArea(38, 92, 874, 408); // rcSubDlg
const QRect kPopup(50, 50, 200, 200);      // the popup's corner place and notify.png's size

std::string Env(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}

// Polls `done` every 50 ms until it holds or `limit` has passed.
bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    const auto until = std::chrono::steady_clock::now() + limit;
    for (;;) {
        if (done()) return true;
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(50ms);
    }
}

// Every top-level X window mapped while it watches, with its place and size:
// the popup shows for well under a second, too short to be sure of catching
// it in a screenshot.
class MapWatch {
public:
    MapWatch() : m_conn(xcb_connect(nullptr, nullptr)) {
        if (xcb_connection_has_error(m_conn)) return;
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(m_conn)).data->root;
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(m_conn, root, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(m_conn);
    }
    ~MapWatch() { xcb_disconnect(m_conn); }
    bool Ok() const { return !xcb_connection_has_error(m_conn); }

    // Whether a window was mapped at `place` since the watch began.
    bool Seen(const QRect& place) {
        while (xcb_generic_event_t* e = xcb_poll_for_event(m_conn)) {
            const uint8_t type = e->response_type & 0x7F;
            if (type == XCB_CONFIGURE_NOTIFY) {
                const auto* c = reinterpret_cast<xcb_configure_notify_event_t*>(e);
                m_places[c->window] = QRect(c->x, c->y, c->width, c->height);
            } else if (type == XCB_MAP_NOTIFY) {
                const auto* m = reinterpret_cast<xcb_map_notify_event_t*>(e);
                auto found = m_places.find(m->window);
                if (found == m_places.end()) {
                    // Never moved while watched: its place as it is now.
                    xcb_get_geometry_reply_t* g =
                        xcb_get_geometry_reply(m_conn, xcb_get_geometry(m_conn, m->window), nullptr);
                    if (g) found = m_places.emplace(m->window, QRect(g->x, g->y, g->width, g->height)).first;
                    std::free(g);
                }
                if (found != m_places.end()) m_mapped.push_back(found->second);
            }
            std::free(e);
        }
        for (const QRect& r : m_mapped)
            if (r == place) return true;
        return false;
    }

private:
    xcb_connection_t* m_conn;
    std::map<xcb_window_t, QRect> m_places;
    std::vector<QRect> m_mapped;
};

class WineWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        zip = Env("VORLA_WIN_ZIP");
        if (zip.empty()) GTEST_SKIP() << "VORLA_WIN_ZIP is not set (scripts/test --windows sets it)";
        ASSERT_FALSE(Env("DISPLAY").empty()) << "no X display: run under scripts/xvfb-test";
        dir = fs::temp_directory_path() / ("vorla-wine-window-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        // The zip unpacked as a user would: one folder, everything in it.
        ASSERT_EQ(RunCommand("cd " + Quoted(dir.string()) + " && cmake -E tar xf " + Quoted(zip)).status, 0);
        app = dir / fs::path(zip).stem();
        ASSERT_TRUE(fs::exists(app / "vorla.exe")) << app << " holds no vorla.exe";
        // The run's own Wine prefix (scripts/test --windows makes one), or one
        // of the test's own. Its server is ended first: Wine's desktop
        // process (which hosts the tray icons) then starts anew on this
        // X display instead of the headless one the other tests use.
        ::setenv("WINEDEBUG", "-all", 1);
        ::setenv("WINEDLLOVERRIDES", "mscoree,mshtml=", 1);
        prefix = Env("WINEPREFIX");
        if (prefix.empty() || !fs::exists(prefix / "system.reg")) {
            prefix = dir / "prefix";
            ::setenv("WINEPREFIX", prefix.c_str(), 1);
            ASSERT_EQ(RunCommand("wineboot -i 2>&1").status, 0);
        } else {
            RunCommand("wineserver -k 2>/dev/null; wineserver -w");
        }
        std::error_code ec;
        fs::remove_all(DataFolder(), ec); // a profile of an earlier run
        static int argc = 1;
        static char name[] = "wine_window_test";
        static char* argv[] = {name, nullptr};
        if (!QGuiApplication::instance()) gui = std::make_unique<QGuiApplication>(argc, argv);
    }
    void TearDown() override {
        if (window > 0) {
            ::kill(window, SIGTERM);
            ::waitpid(window, nullptr, 0);
        }
        if (!prefix.empty()) RunCommand("wineserver -k 2>/dev/null");
        mouse.reset();
        if (!dir.empty() && !::testing::Test::HasFailure()) fs::remove_all(dir);
    }

    // The data folder vorla.exe uses: "Vorla" in the Wine user's Local AppData.
    fs::path DataFolder() const {
        for (const auto& user : fs::directory_iterator(prefix / "drive_c" / "users"))
            if (user.path().filename() != "Public" && fs::is_directory(user.path() / "AppData" / "Local"))
                return user.path() / "AppData" / "Local" / "Vorla";
        return {};
    }

    std::string Vorlactl(const std::string& args) const {
        const auto r = RunCommand(Quoted(kLinuxBin + "/vorlactl") + " " + args + " 2>&1");
        EXPECT_EQ(r.status, 0) << "vorlactl " << args << "\n" << r.out;
        return r.out;
    }

    std::string Do(const std::string& command) const {
        std::string reply;
        EXPECT_TRUE(mouse->Run(command, reply)) << command << ": " << reply;
        return reply;
    }

    std::vector<std::vector<uint8_t>> Blocks() const {
        return {mouse->Bytes("general"), mouse->Bytes("matrix"), mouse->Bytes("mode")};
    }

    // Starts `wine vorla.exe` in the unpacked folder, its output into vorla.log.
    pid_t StartWindow() const {
        const pid_t pid = ::fork();
        if (pid == 0) {
            const int log = ::open((dir / "vorla.log").c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
            if (log >= 0) {
                ::dup2(log, 1);
                ::dup2(log, 2);
            }
            if (::chdir(app.c_str()) != 0) ::_exit(126);
            ::execlp("wine", "wine", "vorla.exe", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        return pid;
    }

    // The shown X window with this caption; 0 if none.
    unsigned long FindWindow(const std::string& caption = kCaption) const {
        const auto r = RunCommand("xdotool search --onlyvisible --name " + Quoted("^" + caption + "$") + " 2>/dev/null");
        return r.status == 0 && !r.out.empty() ? std::stoul(r.out) : 0;
    }

    // The panel of the X server's tray (trayer, started by scripts/xvfb-test).
    QRect TrayPanel() const {
        const unsigned long id = FindWindow("panel");
        return id ? Geometry(id) : QRect();
    }

    QRect Geometry(unsigned long id) const {
        const auto r = RunCommand("xdotool getwindowgeometry --shell " + std::to_string(id));
        int x = 0, y = 0, w = 0, h = 0;
        std::sscanf(r.out.c_str(), "WINDOW=%*u X=%d Y=%d WIDTH=%d HEIGHT=%d", &x, &y, &w, &h);
        return QRect(x, y, w, h);
    }

    static QImage Screen() { return QGuiApplication::primaryScreen()->grabWindow(0).toImage(); }

    void Click(QPoint at) const {
        const auto r = RunCommand("xdotool mousemove " + std::to_string(at.x()) + " " + std::to_string(at.y()) +
                                  " click 1 2>&1");
        ASSERT_EQ(r.status, 0) << r.out;
    }

    std::string Log() const {
        const auto r = RunCommand("cat " + Quoted((dir / "vorla.log").string()) + " 2>/dev/null");
        return r.out;
    }

    std::string zip;
    fs::path dir, app, prefix;
    std::unique_ptr<QGuiApplication> gui;
    std::unique_ptr<vmouse::PrivateMouse> mouse;
    pid_t window = -1;
};

TEST_F(WineWindowTest, ShownClickedAndApplied) {
    mouse = std::make_unique<vmouse::PrivateMouse>(kLinuxBin + "/vorla-vmouse", "tcp:127.0.0.1:0");
    ASSERT_TRUE(mouse->Running()) << mouse->Error();

    // A profile of the user's, made on Linux in the Windows data folder.
    const fs::path data = DataFolder();
    ASSERT_FALSE(data.empty()) << "the Wine prefix has no user folder";
    for (const char* set : {"1 dpi 2 3000", "1 colour 1 '#ff8000'", "1 button 1 6 'Mode switch'", "1 rate 1 250"})
        Vorlactl(std::string("profile set ") + set + " --data-dir " + Quoted(data.string()));
    // What the Linux write of that profile leaves in the mouse.
    const auto powerOn = Blocks();
    Vorlactl("device apply --data-dir " + Quoted(data.string()));
    const auto linuxWrite = Blocks();
    ASSERT_NE(linuxWrite, powerOn) << "the Linux write changed nothing";
    Do("reset");

    const QRect trayBefore = TrayPanel();
    ASSERT_FALSE(trayBefore.isNull()) << "no tray on the X server (scripts/xvfb-test starts one)";
    window = StartWindow();
    unsigned long id = 0;
    ASSERT_TRUE(WaitFor([&] { return (id = FindWindow()) != 0; }, 30s)) << "no window came up\n" << Log();
    const QRect frame = Geometry(id);
    const QImage skin(QString::fromStdString((app / "skins" / "main_nr.png").string()));
    ASSERT_EQ(frame.size(), skin.size()) << "the window does not take its background's size";
    // Drawn once two pictures in a row are the same.
    QImage shot, last;
    ASSERT_TRUE(WaitFor(
        [&] {
            last = shot;
            shot = Screen().copy(frame);
            return !last.isNull() && shot == last && shot.pixel(kApply) != shot.pixel(0, 0);
        },
        10s));
    const std::string shotPath = Env("VORLA_WINDOW_SHOT");
    if (!shotPath.empty()) {
        EXPECT_TRUE(shot.save(QString::fromStdString(shotPath))) << shotPath;
    }

    // Shaped by the skin: where the background picture is transparent the
    // desktop shows through.
    const QImage desktop = Screen();
    const QPoint outside(desktop.width() - 1, desktop.height() - 1);
    ASSERT_FALSE(frame.contains(outside));
    ASSERT_EQ(qAlpha(skin.pixel(0, 0)), 0) << "the skin's corner is expected to be transparent";
    EXPECT_EQ(shot.pixel(0, 0), desktop.pixel(outside)) << "the window is not shaped";
    EXPECT_NE(shot.pixel(frame.width() / 2, 20), desktop.pixel(outside));

    // The tray icon docks in the X server's tray (Wine embeds it): the tray's
    // panel grows by an icon and shows more than one plain colour.
    QRect tray;
    EXPECT_TRUE(WaitFor([&] { return (tray = TrayPanel()).width() > trayBefore.width(); }, 10s))
        << "no tray icon (the tray is " << trayBefore.width() << " wide before and " << tray.width() << " after)";
    if (tray.width() > trayBefore.width()) {
        const QImage icons = Screen().copy(tray);
        bool drawn = false;
        for (int y = 0; y < icons.height() && !drawn; ++y)
            for (int x = 0; x < icons.width() && !drawn; ++x) drawn = icons.pixel(x, y) != icons.pixel(0, 0);
        EXPECT_TRUE(drawn) << "the tray's icon is not drawn";
    }

    // A page tab turns the page.
    const QImage before = shot.copy(kPageArea);
    Click(frame.topLeft() + kDpiPageTab);
    EXPECT_TRUE(WaitFor([&] { return Screen().copy(frame).copy(kPageArea) != before; }, 5s))
        << "the DPI page did not come up";

    // Apply writes the profile as the Linux write does.
    Click(frame.topLeft() + kApply);
    EXPECT_TRUE(WaitFor([&] { return Blocks() == linuxWrite; }, 20s))
        << "the mouse does not hold the Linux write's bytes\n" << Log();

    // A DPI button pressed on the mouse shows the popup in the screen's corner.
    MapWatch watch;
    ASSERT_TRUE(watch.Ok());
    Do("press 6");
    EXPECT_TRUE(WaitFor([&] { return watch.Seen(kPopup); }, 10s)) << "no popup at the corner\n" << Log();

    // A second start shows the first window and ends.
    const auto second = RunCommand("cd " + Quoted(app.string()) + " && wine vorla.exe 2>&1");
    EXPECT_EQ(second.status, 0) << second.out;
    EXPECT_NE(second.out.find("already running"), std::string::npos) << second.out;
    EXPECT_EQ(FindWindow(), id);
    EXPECT_EQ(::waitpid(window, nullptr, WNOHANG), 0) << "the first window ended\n" << Log();
}

// Wine's UI Automation is thin: the window's accessible tree is asked from
// inside the program (`vorla.exe --check-access`), through the same Qt
// interface a screen reader on Windows reads.
TEST_F(WineWindowTest, EveryControlHasARoleAndANameForAScreenReader) {
    const fs::path report = dir / "access.txt";
    const auto r = RunCommand("cd " + Quoted(app.string()) + " && wine vorla.exe --check-access " +
                              Quoted("Z:" + report.string()) + " 2>&1");
    EXPECT_EQ(r.status, 0) << r.out;
    const auto text = RunCommand("cat " + Quoted(report.string())).out;
    EXPECT_EQ(text.find("PROBLEM"), std::string::npos) << text;
    for (const char* line : {"page 1\tpush button\tButton 3: Middle click\t", "page 1\tpage tab\tDPI & Lighting\t",
                             "page 2\ttree\tMacros\t", "page 3\tslider\tDPI level 1\t", "page 4\tlink\t"})
        EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
}

} // namespace
