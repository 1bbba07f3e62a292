// Which desktop takes the mouse settings: the first candidate that answers.
#include "base/LogSink.h"
#include "base/Ascii.h"
#include "platform/linux/DesktopMouse.h"

#include <cstdlib>

namespace vorla {

namespace {

// Takes nothing: the session has no desktop store that answers.
class NoDesktopMouse : public SystemMouseBackend {
public:
    // Every method refuses, so no parameter is ever read from or written to a desktop.
    bool Read(SystemMouseParam, SystemMouseValue&) override { return false; }
    bool Write(SystemMouseParam, const SystemMouseValue&) override { return false; }
    bool Takes(SystemMouseParam, const SystemMouseValue&) const override { return false; }
    const char* Name() const override { return "none"; }
};

} // namespace

// The candidates follow the order of the XDG_CURRENT_DESKTOP entries, without repeats. The X
// server comes next when there is a display, and GNOME always comes last. For example,
// "ubuntu:GNOME" with a display gives Gnome, XServer, while "KDE" without one gives Kde, Gnome.
std::vector<DesktopKind> DesktopCandidates(const std::string& currentDesktop, bool xDisplay) {
    std::vector<DesktopKind> kinds;
    auto add = [&kinds](DesktopKind k) {
        for (DesktopKind have : kinds)
            if (have == k) return;
        kinds.push_back(k);
    };
    size_t start = 0;
    // The <= lets an empty string, or text after a trailing ':', still give one entry; that entry
    // is empty and matches nothing.
    while (start <= currentDesktop.size()) {
        const size_t end = currentDesktop.find(':', start);
        // Entries are lowered first, so "GNOME" and "gnome" both match.
        const std::string entry = AsciiLower(currentDesktop.substr(start, end == std::string::npos ? end : end - start));
        if (entry == "gnome" || entry == "gnome-classic" || entry == "gnome-flashback" || entry == "unity" ||
            entry == "budgie")
            add(DesktopKind::Gnome);
        else if (entry == "kde")
            add(DesktopKind::Kde);
        else if (entry == "xfce")
            add(DesktopKind::Xfce);
        if (end == std::string::npos) break;
        start = end + 1;
    }
    if (xDisplay) add(DesktopKind::XServer);
    add(DesktopKind::Gnome);
    return kinds;
}

std::unique_ptr<DesktopMouse> CreateDesktopMouse(DesktopKind kind) {
    switch (kind) {
    case DesktopKind::Gnome: return CreateGnomeMouse();
    case DesktopKind::Kde: return CreateKdeMouse();
    case DesktopKind::Xfce: return CreateXfceMouse();
    case DesktopKind::XServer: return CreateXServerMouse();
    }
    // This is reached only for a value outside the listed kinds; the caller skips the resulting
    // nullptr.
    return nullptr;
}

const char* DesktopName(DesktopKind kind) {
    switch (kind) {
    case DesktopKind::Gnome: return "GNOME";
    case DesktopKind::Kde: return "KDE Plasma";
    case DesktopKind::Xfce: return "Xfce";
    case DesktopKind::XServer: return "X server";
    }
    return "";
}

std::unique_ptr<SystemMouseBackend> CreatePlatformSystemMouse() {
    const char* desktop = std::getenv("XDG_CURRENT_DESKTOP");
    const char* display = std::getenv("DISPLAY");
    const std::string named = desktop ? desktop : "";
    // A DISPLAY that is set but empty counts as having no X display.
    for (DesktopKind kind : DesktopCandidates(named, display && *display)) {
        std::unique_ptr<DesktopMouse> backend = CreateDesktopMouse(kind);
        // The first candidate that answers wins, and the later ones are never created. A candidate
        // that does not answer is freed at the end of the loop pass.
        if (backend && backend->Answers()) {
            LogPrint("SystemMouse: %s takes the mouse settings (XDG_CURRENT_DESKTOP=%s)", DesktopName(kind),
                     named.c_str());
            return backend;
        }
        LogPrint("SystemMouse: %s does not answer", DesktopName(kind));
    }
    LogPrint("SystemMouse: no desktop takes the mouse settings (XDG_CURRENT_DESKTOP=%s); they are kept in the "
             "profile only",
             named.c_str());
    return std::make_unique<NoDesktopMouse>();
}

} // namespace vorla
