/*
 * Turns the arguments after the program name into a VorlaCommandLine, and decides from the
 * environment whether a display can be reached before the window system starts.
 * ParseVorlaCommandLine reads the arguments left to right and stops at the first --help, --version
 * or bad option. ReachesDisplay then takes the parsed platform, or QT_QPA_PLATFORM when none was
 * given, and checks it against DISPLAY and WAYLAND_DISPLAY.
 */
#include "app/CommandLine.h"

#include "platform/SessionStartEntry.h"

#include <cstdlib>

namespace vorla {

namespace {

// Window-system options arrive as "-name" or "--name".
bool IsOption(const std::string& arg, const char* name) {
    return arg == std::string("-") + name || arg == std::string("--") + name;
}

// Empty pieces are kept: "a;;b" gives "a", "" and "b", and "" gives one empty piece.
std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t at = text.find(separator); at != std::string::npos; at = text.find(separator, start)) {
        parts.push_back(text.substr(start, at - start));
        start = at + 1;
    }
    parts.push_back(text.substr(start));
    return parts;
}

} // namespace

VorlaCommandLine ParseVorlaCommandLine(const std::vector<std::string>& args) {
    VorlaCommandLine out;
    // Marks the result as a usage error and returns a copy of it, so each failing option ends the
    // parse at once.
    auto fail = [&out](const std::string& error) {
        out.action = VorlaCommandLine::Action::UsageError;
        out.error = error;
        return out;
    };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const bool last = i + 1 >= args.size();
        // Help and version win only when they come before any failing option: "--screenshot
        // --help" fails first, because "--help" is taken as a missing file.
        if (a == "--help" || a == "-h") {
            out.action = VorlaCommandLine::Action::Help;
            return out;
        }
        if (a == "--version") {
            out.action = VorlaCommandLine::Action::Version;
            return out;
        }
        if (a == "--screenshot" || a == "--check-access") {
            // The file must be the next argument and must not look like an option, so
            // "--screenshot -x.png" and a trailing "--screenshot" are both usage errors.
            if (last || args[i + 1].empty() || args[i + 1][0] == '-') return fail(a + " needs the file to write");
            (a == "--screenshot" ? out.screenshot : out.checkAccess) = args[++i];
        } else if (a == kTrayArgument) {
            out.tray = true;
        } else if (IsOption(a, "platform") && !last) {
            out.platform = args[++i];
        }
    }
    return out;
}

const char* VorlaUsage() {
    return "usage: vorla [--tray] [--screenshot FILE.png] [--check-access FILE] [--help] [--version]\n"
           "\n"
           "The configuration program of the mouse: one window and an icon in the notification area.\n"
           "It reads cfg.ini, text.xml and skins/ from its own folder.\n"
           "\n"
           "  --tray                 start hidden, as an icon in the notification area (the window\n"
           "                         shows where the desktop has none); the start with the session\n"
           "                         (the icon's menu) uses it\n"
           "  --screenshot FILE.png  save a picture of the window a moment after it opened, then end\n"
           "  --check-access FILE    write what a screen reader finds on each page (role and name of\n"
           "                         every control the keyboard reaches), then end: 1 when one lacks either\n"
           "  --version              print the version and end\n"
           "  --help                 print this text and end\n"
           "\n"
           "Without a display, on a virtual one:  xvfb-run -a vorla --screenshot window.png\n"
           "The mouse from a terminal:            vorlactl --help\n";
}

EnvironmentReader ProcessEnvironment() {
    return [](const std::string& name) {
        // An unset variable and one set to the empty string read the same.
        const char* value = std::getenv(name.c_str());
        return std::string(value ? value : "");
    };
}

bool ReachesDisplay(const VorlaCommandLine& commandLine, const EnvironmentReader& env) {
    const bool x11 = !env("DISPLAY").empty();
    const std::string platforms = commandLine.platform.empty() ? env("QT_QPA_PLATFORM") : commandLine.platform;
    if (platforms.empty()) return x11 || !env("WAYLAND_DISPLAY").empty();
    // "name:option=value" entries, tried in order.
    for (const std::string& entry : Split(platforms, ';')) {
        const std::string name = entry.substr(0, entry.find(':'));
        if (name.empty()) continue;
        // Only xcb needs DISPLAY, and any other named platform counts as reachable: "wayland;xcb"
        // is true with no display at all, while a lone "xcb" is false without DISPLAY.
        if (name != "xcb" || x11) return true;
    }
    return false;
}

} // namespace vorla
