// The watcher of the program in front for this Linux session, by what the
// session offers: X11 where the session is an X session. A Wayland session
// gives no client the active window of another program except through the
// compositor's own interface, which this version does not speak yet.
#include "platform/FocusWatcher.h"
#include "platform/linux/FocusWatcherX11.h"

#include <cstdlib>
#include <cstring>

namespace vorla {

namespace {

bool Set(const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
}

} // namespace

std::unique_ptr<FocusWatcher> CreateFocusWatcher(std::string& why) {
    const char* type = std::getenv("XDG_SESSION_TYPE");
    const bool wayland = Set("WAYLAND_DISPLAY") || (type && std::strcmp(type, "wayland") == 0);
    if (wayland) {
        why = "On Wayland the program in front is known only to the compositor, and this version cannot ask it yet "
              "(it would take wlroots' foreign-toplevel protocol, a KWin script or a GNOME Shell extension); "
              "in an X11 session it works.";
        return nullptr;
    }
    if (!Set("DISPLAY")) {
        why = "There is no window system (neither DISPLAY nor WAYLAND_DISPLAY is set), so there is no program in "
              "front to follow.";
        return nullptr;
    }
    return CreateX11FocusWatcher();
}

} // namespace vorla
