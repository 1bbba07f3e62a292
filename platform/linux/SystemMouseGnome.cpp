// Desktop mouse settings on Linux: the GNOME mouse settings
// (org.gnome.desktop.peripherals.mouse), read and written with the gsettings
// command so that every program of the session sees the change at once.
//
//   double-click time  <-> double-click (ms)
//   pointer speed 1..20 <-> speed -1..1 (10 is 0.0, one step is 0.1)
//   acceleration       <-> accel-profile: 'flat' is 0,0,0; 'adaptive' and
//                          'default' are 6,10,1
//
// Wheel scroll lines and mouse trails have no desktop setting: both calls
// fail and the first attempt is logged. Without the schema (no GNOME
// settings installed) every call fails, logged once.
#include "platform/SystemMouse.h"

#include "app/Log.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace vorla {

namespace {

constexpr const char* kSchema = "org.gnome.desktop.peripherals.mouse";

struct CommandResult {
    bool ok = false;
    std::string out, err;
};

std::string ReadAll(int fd) {
    std::string text;
    char buf[512];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof(buf));
        if (n > 0) {
            text.append(buf, size_t(n));
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            break;
        }
    }
    return text;
}

// Runs gsettings with the given arguments (no shell involved) and collects
// its output. stderr is read after stdout; gsettings writes little to either.
CommandResult RunGsettings(const std::vector<std::string>& args) {
    CommandResult result;
    int outPipe[2], errPipe[2];
    if (::pipe(outPipe) != 0) return result;
    if (::pipe(errPipe) != 0) {
        ::close(outPipe[0]);
        ::close(outPipe[1]);
        return result;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, outPipe[1], 1);
    posix_spawn_file_actions_adddup2(&actions, errPipe[1], 2);
    posix_spawn_file_actions_addclose(&actions, outPipe[0]);
    posix_spawn_file_actions_addclose(&actions, errPipe[0]);

    std::vector<char*> argv;
    std::string program = "gsettings";
    argv.push_back(program.data());
    std::vector<std::string> copy = args;
    for (std::string& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);

    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, "gsettings", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(outPipe[1]);
    ::close(errPipe[1]);
    if (rc == 0) {
        result.out = ReadAll(outPipe[0]);
        result.err = ReadAll(errPipe[0]);
    }
    ::close(outPipe[0]);
    ::close(errPipe[0]);
    if (rc != 0) return result;
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    result.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    while (!result.out.empty() && (result.out.back() == '\n' || result.out.back() == ' '))
        result.out.pop_back();
    return result;
}

// "0.29999999999999999" -> 0.3, independent of the C locale.
bool ParseDouble(const std::string& text, double& value) {
    if (text.empty()) return false;
    double sign = 1, whole = 0, frac = 0, scale = 1;
    size_t i = 0;
    if (text[i] == '-' || text[i] == '+') sign = text[i++] == '-' ? -1 : 1;
    bool digits = false;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, digits = true) whole = whole * 10 + (text[i] - '0');
    if (i < text.size() && text[i] == '.') {
        for (++i; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, digits = true) {
            scale /= 10;
            frac += (text[i] - '0') * scale;
        }
    }
    if (!digits || i != text.size()) return false;
    value = sign * (whole + frac);
    return true;
}

bool ParseInt(std::string text, int& value) {
    if (text.rfind("int32 ", 0) == 0) text = text.substr(6);
    if (text.empty()) return false;
    char* end = nullptr;
    errno = 0;
    const long v = std::strtol(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0') return false;
    value = int(v);
    return true;
}

class GnomeSystemMouse : public SystemMouseBackend {
public:
    bool Read(SystemMouseParam param, SystemMouseValue& value) override {
        if (!Available(param)) return false;
        switch (param) {
        case SystemMouseParam::DoubleClickTime: {
            int ms = 0;
            if (!ParseInt(Get("double-click"), ms)) return false;
            value = {ms, 0, 0};
            return true;
        }
        case SystemMouseParam::PointerSpeed: {
            double speed = 0;
            if (!ParseDouble(Get("speed"), speed)) return false;
            int v = int(std::lround(10 + speed * 10));
            value = {v < 1 ? 1 : v > 20 ? 20 : v, 0, 0};
            return true;
        }
        case SystemMouseParam::Acceleration: {
            const std::string profile = Get("accel-profile");
            if (profile == "'flat'") {
                value = {0, 0, 0};
                return true;
            }
            if (profile == "'adaptive'" || profile == "'default'") {
                value = {6, 10, 1};
                return true;
            }
            return false;
        }
        default:
            return false;
        }
    }

    bool Write(SystemMouseParam param, const SystemMouseValue& value) override {
        if (!Available(param)) return false;
        char text[32];
        switch (param) {
        case SystemMouseParam::DoubleClickTime:
            std::snprintf(text, sizeof(text), "%d", value[0]);
            return Set("double-click", text);
        case SystemMouseParam::PointerSpeed: {
            int v = value[0] < 1 ? 1 : value[0] > 20 ? 20 : value[0];
            // One decimal, written by hand so that the locale's decimal
            // separator cannot get in the way.
            const int tenths = v - 10;
            std::snprintf(text, sizeof(text), "%s%d.%d", tenths < 0 ? "-" : "", std::abs(tenths) / 10,
                          std::abs(tenths) % 10);
            return Set("speed", text);
        }
        case SystemMouseParam::Acceleration:
            return Set("accel-profile", value[2] != 0 ? "adaptive" : "flat");
        default:
            return false;
        }
    }

private:
    // Whether the desktop can take `param`; logs the first refusal of each kind.
    bool Available(SystemMouseParam param) {
        if (param == SystemMouseParam::WheelScrollLines || param == SystemMouseParam::MouseTrails) {
            bool& logged = param == SystemMouseParam::WheelScrollLines ? m_loggedWheel : m_loggedTrails;
            if (!logged) {
                logged = true;
                LogPrint("SystemMouse: the desktop has no setting for %s; left unchanged",
                         param == SystemMouseParam::WheelScrollLines ? "wheel scroll lines" : "mouse trails");
            }
            return false;
        }
        if (m_schema == 0) {
            const CommandResult r = RunGsettings({"list-keys", kSchema});
            m_schema = r.ok ? 1 : -1;
            if (m_schema < 0)
                LogPrint("SystemMouse: no desktop mouse settings (%s not available); mouse settings left unchanged",
                         kSchema);
        }
        return m_schema > 0;
    }

    std::string Get(const char* key) {
        const CommandResult r = RunGsettings({"get", kSchema, key});
        return r.ok ? r.out : std::string();
    }

    bool Set(const char* key, const char* value) {
        const CommandResult r = RunGsettings({"set", kSchema, key, value});
        if (!r.ok) LogPrint("SystemMouse: setting %s to %s failed: %s", key, value, r.err.c_str());
        // gsettings falls back to a memory store when the session has none:
        // the value is then lost when the command ends.
        if (r.ok && r.err.find("memory") != std::string::npos && !m_loggedMemory) {
            m_loggedMemory = true;
            LogPrint("SystemMouse: the session has no settings store; mouse settings are not kept");
        }
        return r.ok;
    }

    int m_schema = 0; // 0 unknown, 1 present, -1 missing
    bool m_loggedWheel = false, m_loggedTrails = false, m_loggedMemory = false;
};

} // namespace

std::unique_ptr<SystemMouseBackend> CreatePlatformSystemMouse() { return std::make_unique<GnomeSystemMouse>(); }

} // namespace vorla
