// The mouse settings of a plain X session: the X server's pointer control
// for the acceleration (what `xset m` sets), and GTK's settings file for the
// double-click time (gtk-double-click-time in $XDG_CONFIG_HOME/gtk-3.0 and
// gtk-4.0/settings.ini, read by GTK programs when they start). X has no
// pointer speed of its own, no wheel lines and no trails.
//
//   acceleration on  (6,10,1) <-> acceleration 2/1 above 4 pixels (X's default)
//   acceleration off (0,0,0)  <-> acceleration 1/1
#include "base/LogSink.h"
#include "platform/FileIo.h"
#include "platform/linux/DesktopMouse.h"
#include "platform/linux/SettingsCommand.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <xcb/xcb.h>

namespace vorla {

namespace {

// XDG_CONFIG_HOME is used only when it is an absolute path; otherwise the result is $HOME/.config,
// or "/.config" when HOME is unset.
std::string ConfigHome() {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg && *xdg == '/') return xdg;
    const char* home = std::getenv("HOME");
    return std::string(home ? home : "") + "/.config";
}

constexpr const char* kGtkKey = "gtk-double-click-time";

// The value of gtk-double-click-time in [Settings] of a GTK settings.ini.
bool ReadGtkDoubleClick(const std::string& path, int& ms) {
    // A missing file reads as no lines, so the result is false.
    std::ifstream in(path);
    std::string line;
    bool inSettings = false;
    while (std::getline(in, line)) {
        // Each section header switches inSettings, and rfind(…, 0) == 0 is a starts-with test.
        if (!line.empty() && line[0] == '[') inSettings = line.rfind("[Settings]", 0) == 0;
        if (!inSettings || line.rfind(kGtkKey, 0) != 0) continue;
        const size_t eq = line.find('=');
        if (eq == std::string::npos) continue;
        std::string v = line.substr(eq + 1);
        v.erase(0, v.find_first_not_of(" \t"));
        v.erase(v.find_last_not_of(" \t\r") + 1);
        // The first matching line in [Settings] decides, even if its value does not parse. For
        // example, "gtk-double-click-time = 400\r" is trimmed to "400".
        return ParseInteger(v, ms);
    }
    return false;
}

// Sets the key in [Settings], keeping every other line of the file.
bool WriteGtkDoubleClick(const std::string& dir, int ms) {
    ::mkdir(ConfigHome().c_str(), 0700);
    ::mkdir(dir.c_str(), 0755);
    const std::string path = dir + "/settings.ini";
    // A missing file reads as empty, so the written file is just "[Settings]" followed by the
    // entry.
    std::ifstream in(path);
    std::stringstream out;
    std::string line;
    bool inSettings = false, sawSettings = false, written = false;
    const std::string entry = std::string(kGtkKey) + "=" + std::to_string(ms);
    while (std::getline(in, line)) {
        if (!line.empty() && line[0] == '[') {
            // When [Settings] ends without the key, the entry goes in just before the next header.
            if (inSettings && !written) {
                out << entry << "\n";
                written = true;
            }
            inSettings = line.rfind("[Settings]", 0) == 0;
            sawSettings = sawSettings || inSettings;
        }
        if (inSettings && line.rfind(kGtkKey, 0) == 0) {
            // Only the first key line in [Settings] is replaced; later copies are dropped.
            if (!written) out << entry << "\n";
            written = true;
            continue;
        }
        out << line << "\n";
    }
    // When the key was not written yet, either [Settings] was the last section, so the entry is
    // appended to it, or there was no [Settings], so one is added. For example, "[Other]\na=1"
    // becomes "[Other]\na=1\n[Settings]\ngtk-double-click-time=400".
    if (!written) out << (sawSettings ? "" : "[Settings]\n") << entry << "\n";
    const std::string text = out.str();
    int error = 0;
    if (WriteFileAtomically(path, text.data(), text.size(), error) == WriteResult::Ok) return true;
    LogPrint("SystemMouse: %s cannot be written: %s", path.c_str(), FileErrorText(error).c_str());
    return false;
}

class XServerMouse : public DesktopMouse {
public:
    // The cached connection is disconnected when the backend goes away.
    ~XServerMouse() override {
        if (m_conn) xcb_disconnect(m_conn);
    }

    // Only the X connection decides; the GTK files are not checked here.
    bool Answers() override { return Connection() != nullptr; }
    const char* Name() const override { return "X server"; }

    bool Takes(SystemMouseParam param, const SystemMouseValue&) const override {
        return param == SystemMouseParam::Acceleration || param == SystemMouseParam::DoubleClickTime;
    }

    bool Read(SystemMouseParam param, SystemMouseValue& value) override {
        if (param == SystemMouseParam::DoubleClickTime) {
            int ms = 0;
            // Only the gtk-3.0 file is read, although Write sets both files.
            if (!ReadGtkDoubleClick(ConfigHome() + "/gtk-3.0/settings.ini", ms)) return false;
            value = {ms, 0, 0};
            return true;
        }
        if (param != SystemMouseParam::Acceleration) return false;
        xcb_connection_t* c = Connection();
        if (!c) return false;
        xcb_get_pointer_control_reply_t* r = xcb_get_pointer_control_reply(c, xcb_get_pointer_control(c), nullptr);
        if (!r) return false;
        // Acceleration counts as on only for a ratio above 1, such as 2/1; 1/1 counts as off. A
        // zero denominator also counts as off.
        const bool on = r->acceleration_denominator != 0 && r->acceleration_numerator > r->acceleration_denominator;
        std::free(r);
        value = on ? SystemMouseValue{6, 10, 1} : SystemMouseValue{0, 0, 0};
        return true;
    }

    bool Write(SystemMouseParam param, const SystemMouseValue& value) override {
        if (param == SystemMouseParam::DoubleClickTime)
            return WriteGtkDoubleClick(ConfigHome() + "/gtk-3.0", value[0]) &&
                   WriteGtkDoubleClick(ConfigHome() + "/gtk-4.0", value[0]);
        if (param != SystemMouseParam::Acceleration) return false;
        xcb_connection_t* c = Connection();
        if (!c) return false;
        // Only value[2] decides: {6,10,1} turns acceleration on, while {6,10,0} turns it off.
        const bool on = value[2] != 0;
        // The arguments are numerator, denominator, threshold and the two do-flags: on sets 2/1
        // above 4 pixels, and off sets 1/1 with threshold 0. xcb_request_check waits for the
        // server, so a refusal shows up here, and the error must be released with free.
        xcb_generic_error_t* e = xcb_request_check(
            c, xcb_change_pointer_control_checked(c, on ? 2 : 1, 1, on ? 4 : 0, 1, 1));
        if (e) {
            LogPrint("SystemMouse: the X server refused the pointer acceleration (error %u)", unsigned(e->error_code));
            std::free(e);
            return false;
        }
        return true;
    }

private:
    xcb_connection_t* Connection() {
        // A connection that has an error is dropped and made again, so a restarted X server is
        // reached afresh.
        if (m_conn && !xcb_connection_has_error(m_conn)) return m_conn;
        if (m_conn) xcb_disconnect(m_conn);
        m_conn = nullptr;
        const char* display = std::getenv("DISPLAY");
        if (!display || !*display) return nullptr;
        // xcb_connect uses DISPLAY, and even a failed connect returns an object, which must be
        // disconnected.
        xcb_connection_t* c = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(c)) {
            xcb_disconnect(c);
            return nullptr;
        }
        m_conn = c;
        return m_conn;
    }

    xcb_connection_t* m_conn = nullptr;
};

} // namespace

std::unique_ptr<DesktopMouse> CreateXServerMouse() { return std::make_unique<XServerMouse>(); }

} // namespace vorla
