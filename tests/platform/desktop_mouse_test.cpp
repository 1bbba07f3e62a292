// The desktops' mouse settings against each desktop's real store in a
// private home folder: KDE's configuration files through its own tools,
// Xfce's settings daemon on a private session bus, the X server's pointer
// control on a private X server and GTK's settings file; and the choice of
// the backend from the session. (GNOME's: tests/resources.)
#include "platform/linux/DesktopMouse.h"
#include "resources/SystemMouseSettings.h"
#include "tests/support/RunCommand.h"
#include "tests/support/SessionServices.h"
#include "tests/support/TestFolder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <system_error>
#include <fstream>

using namespace vorla;
using testsupport::FileText;
using P = SystemMouseParam;
namespace fs = std::filesystem;

namespace {

bool Installed(const char* program) {
    return testsupport::RunCommand(std::string("command -v ") + program + " >/dev/null 2>&1").status == 0;
}

// A private home folder (HOME, XDG_CONFIG_HOME) for one test, no X display
// and no desktop named; the variables are as they were afterwards.
class DesktopMouseTest : public ::testing::Test {
protected:
    void SetUp() override {
        home = testsupport::TestFolder("vorla-desktop-");
        fs::create_directories(home / ".config");
        homeVar.Set(home.string());
        configVar.Set((home / ".config").string());
        unsetenv("DISPLAY");
        unsetenv("XDG_CURRENT_DESKTOP");
    }
    void TearDown() override {
        std::error_code ec; // what a daemon left behind is not the test's fault
        fs::remove_all(home, ec);
    }
    fs::path Config(const char* name) const { return home / ".config" / name; }

    // The backend chosen for a session that names `currentDesktop`; it must
    // be the one called `name`.
    std::unique_ptr<SystemMouseBackend> ChosenFor(const char* currentDesktop, const char* name) {
        desktopVar.Set(currentDesktop);
        std::unique_ptr<SystemMouseBackend> backend = CreatePlatformSystemMouse();
        EXPECT_STREQ(backend->Name(), name);
        return backend;
    }

    fs::path home;
    testsupport::EnvOverride homeVar{"HOME"}, configVar{"XDG_CONFIG_HOME"}, displayVar{"DISPLAY"},
        desktopVar{"XDG_CURRENT_DESKTOP"};
};

struct RoundTrip {
    P param;
    SystemMouseValue written, read;
};

void ExpectRoundTrips(SystemMouseBackend& backend, const std::vector<RoundTrip>& cases) {
    for (const RoundTrip& c : cases) {
        EXPECT_TRUE(backend.Takes(c.param, c.written)) << int(c.param);
        ASSERT_TRUE(backend.Write(c.param, c.written)) << int(c.param) << " " << c.written[0];
        SystemMouseValue got{-7, -7, -7};
        ASSERT_TRUE(backend.Read(c.param, got)) << int(c.param);
        EXPECT_EQ(got, c.read) << int(c.param) << " " << c.written[0];
    }
}

} // namespace

TEST(DesktopCandidates, NamedDesktopFirstThenWhatAnyXSessionHas) {
    using K = DesktopKind;
    struct Case {
        const char* current;
        bool x;
        std::vector<K> kinds;
    } cases[] = {
        {"GNOME", false, {K::Gnome}},
        {"ubuntu:GNOME", true, {K::Gnome, K::XServer}},
        {"KDE", true, {K::Kde, K::XServer, K::Gnome}},
        {"kde", false, {K::Kde, K::Gnome}},
        {"XFCE", true, {K::Xfce, K::XServer, K::Gnome}},
        {"X-Cinnamon", true, {K::XServer, K::Gnome}},
        {"", true, {K::XServer, K::Gnome}},
        {"", false, {K::Gnome}},
        {"Unity:KDE", false, {K::Gnome, K::Kde}},
    };
    for (const Case& c : cases) EXPECT_EQ(DesktopCandidates(c.current, c.x), c.kinds) << c.current;
}

TEST_F(DesktopMouseTest, KdeKeepsEverySettingButPageScrollingInItsFiles) {
    if (!Installed("kwriteconfig5") && !Installed("kwriteconfig6")) GTEST_SKIP() << "KDE's config tools not installed";
    testsupport::PrivateSessionBus bus; // the reload signal goes out on it
    ASSERT_TRUE(bus.Running());
    const std::string signals = (home / "signals.txt").string();
    const pid_t monitor = ::fork();
    if (monitor == 0) {
        const int fd = ::open(signals.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(fd, 1);
        ::execlp("dbus-monitor", "dbus-monitor", "--session", "interface='org.kde.KGlobalSettings'", nullptr);
        ::_exit(127);
    }
    for (int i = 0; i < 100 && FileText(signals).find("NameAcquired") == std::string::npos; ++i) ::usleep(20000);

    std::unique_ptr<SystemMouseBackend> kde = ChosenFor("KDE", "KDE Plasma");
    ExpectRoundTrips(*kde, {
                               {P::DoubleClickTime, {620, 0, 0}, {620, 0, 0}},
                               {P::WheelScrollLines, {7, 0, 0}, {7, 0, 0}},
                               {P::PointerSpeed, {13, 0, 0}, {13, 0, 0}},
                               {P::PointerSpeed, {1, 0, 0}, {1, 0, 0}},
                               {P::Acceleration, {0, 0, 0}, {0, 0, 0}},
                               {P::Acceleration, {6, 10, 1}, {6, 10, 1}},
                           });
    const std::string globals = FileText(Config("kdeglobals")), input = FileText(Config("kcminputrc"));
    EXPECT_NE(globals.find("[KDE]"), std::string::npos) << globals;
    EXPECT_NE(globals.find("DoubleClickInterval=620"), std::string::npos) << globals;
    EXPECT_NE(globals.find("WheelScrollLines=7"), std::string::npos) << globals;
    EXPECT_NE(input.find("[Mouse]"), std::string::npos) << input;
    EXPECT_NE(input.find("XLbInptPointerAcceleration=-0.9"), std::string::npos) << input;
    EXPECT_NE(input.find("X11LibInputXAccelProfileFlat=false"), std::string::npos) << input;

    // One page per notch and trails: no such setting; nothing is written.
    EXPECT_FALSE(kde->Takes(P::WheelScrollLines, {-1, 0, 0}));
    EXPECT_FALSE(kde->Write(P::WheelScrollLines, {-1, 0, 0}));
    EXPECT_FALSE(kde->Takes(P::MouseTrails, {0, 0, 0}));
    EXPECT_NE(FileText(Config("kdeglobals")).find("WheelScrollLines=7"), std::string::npos);

    // A profile through the window's apply: what differs is written, page
    // scrolling leaves the wheel lines as they are.
    SetSystemMouse(kde.get());
    const int32_t profile[5] = {-1, 410, 16, 0, 0};
    EXPECT_EQ(ApplySystemMouseSettings(profile), 3); // double-click, acceleration, speed
    EXPECT_EQ(ApplySystemMouseSettings(profile), 0);
    SetSystemMouse(nullptr);
    EXPECT_NE(FileText(Config("kdeglobals")).find("DoubleClickInterval=410"), std::string::npos);
    EXPECT_NE(FileText(Config("kdeglobals")).find("WheelScrollLines=7"), std::string::npos);

    ::usleep(200000);
    ::kill(monitor, SIGTERM);
    ::waitpid(monitor, nullptr, 0);
    EXPECT_NE(FileText(signals).find("member=notifyChange"), std::string::npos) << FileText(signals);
}

TEST_F(DesktopMouseTest, XfceKeepsTheDoubleClickTimeInItsSettingsDaemon) {
    if (!Installed("xfconf-query")) GTEST_SKIP() << "xfconf not installed";
    testsupport::PrivateSessionBus bus; // xfconfd starts on it
    ASSERT_TRUE(bus.Running());
    std::unique_ptr<SystemMouseBackend> xfce = ChosenFor("XFCE", "Xfce");
    ExpectRoundTrips(*xfce, {{P::DoubleClickTime, {480, 0, 0}, {480, 0, 0}}});
    // Another client of the daemon sees it.
    const testsupport::CommandResult r = testsupport::RunCommand("xfconf-query -c xsettings -p /Net/DoubleClickTime");
    EXPECT_EQ(r.out, "480\n");
    // Without an X server Xfce takes no acceleration; speed and wheel never.
    for (P p : {P::Acceleration, P::PointerSpeed, P::WheelScrollLines, P::MouseTrails})
        EXPECT_FALSE(xfce->Takes(p, {6, 10, 1})) << int(p);

    // Without a session bus Xfce does not answer: the next candidate is taken.
    unsetenv("DBUS_SESSION_BUS_ADDRESS");
    EXPECT_STRNE(CreatePlatformSystemMouse()->Name(), "Xfce");
}

TEST_F(DesktopMouseTest, PlainXTakesTheServersAccelerationAndGtksDoubleClick) {
    if (!Installed("Xvfb")) GTEST_SKIP() << "Xvfb not installed";
    testsupport::PrivateXServer x;
    ASSERT_TRUE(x.Running());
    std::unique_ptr<SystemMouseBackend> backend = ChosenFor("", "X server");
    ExpectRoundTrips(*backend, {
                                   {P::Acceleration, {0, 0, 0}, {0, 0, 0}},
                                   {P::Acceleration, {6, 10, 1}, {6, 10, 1}},
                                   {P::DoubleClickTime, {550, 0, 0}, {550, 0, 0}},
                               });
    // The server holds it for every client: xset shows X's own default back.
    if (Installed("xset")) {
        EXPECT_NE(testsupport::RunCommand("xset q").out.find("acceleration:  2/1    threshold:  4"), std::string::npos);
    }
    EXPECT_NE(FileText(Config("gtk-3.0/settings.ini")).find("gtk-double-click-time=550"), std::string::npos);
    EXPECT_NE(FileText(Config("gtk-4.0/settings.ini")).find("gtk-double-click-time=550"), std::string::npos);
    for (P p : {P::PointerSpeed, P::WheelScrollLines, P::MouseTrails}) EXPECT_FALSE(backend->Takes(p, {3, 0, 0}));

    // GTK's other settings stay as the user had them.
    std::ofstream(Config("gtk-3.0/settings.ini")) << "[Settings]\ngtk-theme-name=Adwaita\ngtk-double-click-time=300\n"
                                                     "[Other]\nkeep=1\n";
    ASSERT_TRUE(backend->Write(P::DoubleClickTime, {270, 0, 0}));
    EXPECT_EQ(FileText(Config("gtk-3.0/settings.ini")),
              "[Settings]\ngtk-theme-name=Adwaita\ngtk-double-click-time=270\n[Other]\nkeep=1\n");
}

// Desktop tools that misbehave, as real programs first on PATH: one that
// hangs is ended at the time limit with what it started; a desktop is
// chosen only when it can write; a session bus that does not take the
// reload signal holds up one write, not every one; a write that fails is
// reported to the caller, which tells the user.
class DesktopToolsTest : public DesktopMouseTest {
protected:
    void SetUp() override {
        DesktopMouseTest::SetUp();
        bin = home / "bin";
        fs::create_directories(bin);
        pathVar.Set(bin.string()); // the fakes only: no real desktop tool takes part
    }
    // A tool of the fakes: `body` runs under /bin/sh; every call is logged in calls.txt.
    void Tool(const std::string& name, const std::string& body) {
        const fs::path file = bin / name;
        std::ofstream(file) << "#!/bin/sh\necho " << name << " \"$@\" >> " << (home / "calls.txt").string() << "\n"
                            << body << "\n";
        fs::permissions(file, fs::perms::owner_all);
    }
    // Hangs, and leaves its process id (the sleep's: exec) for the check that it was ended.
    void Hanging(const std::string& name) { Tool(name, "echo $$ > " + (home / (name + ".pid")).string() + "\nexec /bin/sleep 600"); }
    bool Ended(const std::string& name) {
        const pid_t pid = pid_t(std::atoi(FileText(home / (name + ".pid")).c_str()));
        return pid > 0 && ::kill(pid, 0) != 0;
    }
    int Calls(const std::string& name) {
        const std::string all = FileText(home / "calls.txt");
        int n = 0;
        for (size_t at = all.find(name + " "); at != std::string::npos; at = all.find(name + " ", at + 1))
            n += at == 0 || all[at - 1] == '\n';
        return n;
    }
    // KDE's tools keeping their values in files of the fake home.
    void KdeTools(bool writes) {
        Tool("kreadconfig5", "key=$6; cat " + (home / "kde.").string() + "$key 2>/dev/null || true");
        if (writes) Tool("kwriteconfig5", "key=$6; printf '%s' \"$8\" > " + (home / "kde.").string() + "$key");
    }

    fs::path bin;
    testsupport::EnvOverride pathVar{"PATH"};
};

TEST_F(DesktopToolsTest, AHangingToolIsEndedAndItsDesktopNotChosen) {
    Hanging("gsettings");
    std::unique_ptr<SystemMouseBackend> chosen = ChosenFor("GNOME", "none");
    EXPECT_EQ(Calls("gsettings"), 1);
    EXPECT_TRUE(Ended("gsettings"));
}

TEST_F(DesktopToolsTest, KdeIsChosenOnlyWhenItCanWrite) {
    KdeTools(false); // kreadconfig answers, kwriteconfig is not there
    std::unique_ptr<SystemMouseBackend> readOnly = ChosenFor("KDE", "none");
    KdeTools(true);
    ChosenFor("KDE", "KDE Plasma");
}

TEST_F(DesktopToolsTest, AStuckSessionBusHoldsUpOneWriteOnly) {
    KdeTools(true);
    Hanging("gdbus");
    std::unique_ptr<SystemMouseBackend> kde = ChosenFor("KDE", "KDE Plasma");
    SetSystemMouse(kde.get());
    std::vector<SystemMouseParam> failed;
    const int32_t profile[5] = {5, 410, 16, 0, 0};
    EXPECT_EQ(ApplySystemMouseSettings(profile, &failed), 4);
    SetSystemMouse(nullptr);
    EXPECT_TRUE(failed.empty());
    EXPECT_EQ(FileText(home / "kde.DoubleClickInterval"), "410");
    EXPECT_EQ(FileText(home / "kde.XLbInptPointerAcceleration"), "0.6");
    // The first signal waited for its time limit; the next writes did not wait again.
    EXPECT_EQ(Calls("gdbus"), 1);
    EXPECT_TRUE(Ended("gdbus"));
}

TEST_F(DesktopToolsTest, WritesThatFailAreReported) {
    KdeTools(true);
    Tool("gdbus", "exit 0");
    std::unique_ptr<SystemMouseBackend> kde = ChosenFor("KDE", "KDE Plasma");
    Tool("kwriteconfig5", "echo 'kdeglobals is read-only' >&2; exit 1");
    SetSystemMouse(kde.get());
    std::vector<SystemMouseParam> failed;
    const int32_t profile[5] = {5, 410, 16, 0, 0};
    EXPECT_EQ(ApplySystemMouseSettings(profile, &failed), 4);
    SetSystemMouse(nullptr);
    EXPECT_EQ(failed, (std::vector<SystemMouseParam>{P::DoubleClickTime, P::WheelScrollLines, P::Acceleration,
                                                      P::PointerSpeed}));
}
