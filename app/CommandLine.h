// The command line of `vorla`, decided before the window system is touched:
// --help and --version answer without a display, and a start without any
// display ends with one line instead of the window system's abort.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace vorla {

struct VorlaCommandLine {
    enum class Action {
        Run,        // the window (or the screenshot it was asked for)
        Help,       // print VorlaUsage() and end with 0
        Version,    // print the version and end with 0
        UsageError, // print `error` and the usage to stderr and end with 2
    };
    Action action = Action::Run;
    std::string screenshot; // --screenshot FILE
    std::string checkAccess; // --check-access FILE: what a screen reader finds, then end
    bool tray = false;      // --tray: start hidden in the notification area
    std::string platform;   // -platform NAME, for the window system
    std::string error;
};

// `args` are the arguments after the program name. Arguments it does not
// know are left to the window system (which takes its own, like -platform).
VorlaCommandLine ParseVorlaCommandLine(const std::vector<std::string>& args);

const char* VorlaUsage();

// The environment as ReachesDisplay reads it: the value of a variable, empty
// when unset.
using EnvironmentReader = std::function<std::string(const std::string&)>;
EnvironmentReader ProcessEnvironment();

// Whether the window system the program would use has a display to talk to:
// an X display (DISPLAY) or a Wayland one (WAYLAND_DISPLAY) by default; with
// a platform named by -platform or QT_QPA_PLATFORM, an X display for "xcb",
// anything else (offscreen, wayland, eglfs, ...) is taken as it is.
bool ReachesDisplay(const VorlaCommandLine& commandLine, const EnvironmentReader& env);

// The one line a start without a display ends with.
constexpr const char* kNoDisplayMessage =
    "vorla: no display (DISPLAY and WAYLAND_DISPLAY are not set): Vorla needs a desktop session; for a picture "
    "of its window without one, run: xvfb-run -a vorla --screenshot window.png";

} // namespace vorla
