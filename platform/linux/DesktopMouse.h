// The desktops' mouse settings on Linux: one backend per desktop, chosen at
// start from the session (XDG_CURRENT_DESKTOP) and from what answers.
//
//   desktop      store                                    takes
//   GNOME        gsettings org.gnome.desktop.peripherals  double-click, pointer speed, acceleration
//   KDE Plasma   kdeglobals, kcminputrc (kwriteconfig)    double-click, wheel lines, pointer speed,
//                + the KGlobalSettings reload signal      acceleration
//   Xfce         xfconf (xsettings), the X server         double-click, acceleration
//   plain X      the X server's pointer control,          acceleration, double-click
//                GTK's settings.ini
//
// No Linux desktop has "one page per notch" or mouse trails.
#pragma once

#include "platform/SystemMouse.h"

#include <memory>
#include <string>
#include <vector>

namespace vorla {

class DesktopMouse : public SystemMouseBackend {
public:
    // Whether the desktop's store answers now (its tool runs, its service
    // or display is there).
    virtual bool Answers() = 0;
};

enum class DesktopKind { Gnome, Kde, Xfce, XServer };

// The backends to try, in order, for a session whose XDG_CURRENT_DESKTOP is
// `currentDesktop` (entries separated by ':', any case) with or without an
// X display: the named desktop first, then the X server (on X), then GNOME's
// settings (which other desktops read too).
std::vector<DesktopKind> DesktopCandidates(const std::string& currentDesktop, bool xDisplay);

std::unique_ptr<DesktopMouse> CreateDesktopMouse(DesktopKind kind);
std::unique_ptr<DesktopMouse> CreateGnomeMouse();
std::unique_ptr<DesktopMouse> CreateKdeMouse();
std::unique_ptr<DesktopMouse> CreateXfceMouse();
std::unique_ptr<DesktopMouse> CreateXServerMouse();

// The log's name of a backend: "GNOME", "KDE Plasma", "Xfce", "X server".
const char* DesktopName(DesktopKind kind);

} // namespace vorla
