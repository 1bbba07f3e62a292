// GNOME's mouse settings (org.gnome.desktop.peripherals.mouse), read and
// written with the gsettings command so that every program of the session
// sees the change at once.
//
//   double-click time   <-> double-click (ms)
//   pointer speed 1..20 <-> speed -1..1 (10 is 0.0, one step is 0.1)
//   acceleration        <-> accel-profile: 'flat' is 0,0,0; 'adaptive' and
//                           'default' are 6,10,1
//
// Wheel scroll lines and mouse trails have no GNOME setting.
#include "base/LogSink.h"
#include "platform/linux/DesktopMouse.h"
#include "platform/linux/SettingsCommand.h"

namespace vorla {

namespace {

constexpr const char* kSchema = "org.gnome.desktop.peripherals.mouse";

class GnomeMouse : public DesktopMouse {
public:
    // Only when the session's store takes the settings (a locked-down or
    // missing schema does not).
    bool Answers() override {
        const CommandResult r = RunSettingsCommand({"gsettings", "writable", kSchema, "double-click"});
        return r.ok && r.out == "true";
    }
    const char* Name() const override { return "GNOME"; }

    bool Takes(SystemMouseParam param, const SystemMouseValue&) const override {
        return param == SystemMouseParam::DoubleClickTime || param == SystemMouseParam::PointerSpeed ||
               param == SystemMouseParam::Acceleration;
    }

    bool Read(SystemMouseParam param, SystemMouseValue& value) override {
        switch (param) {
        case SystemMouseParam::DoubleClickTime: {
            int ms = 0;
            if (!ParseInteger(Get("double-click"), ms)) return false;
            value = {ms, 0, 0};
            return true;
        }
        case SystemMouseParam::PointerSpeed: {
            double speed = 0;
            if (!ParseDecimal(Get("speed"), speed)) return false;
            value = {SpeedFromUnit(speed), 0, 0};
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
        switch (param) {
        case SystemMouseParam::DoubleClickTime: return Set("double-click", std::to_string(value[0]));
        case SystemMouseParam::PointerSpeed: return Set("speed", SpeedAsUnit(value[0]));
        case SystemMouseParam::Acceleration: return Set("accel-profile", value[2] != 0 ? "adaptive" : "flat");
        default: return false;
        }
    }

private:
    std::string Get(const char* key) {
        const CommandResult r = RunSettingsCommand({"gsettings", "get", kSchema, key});
        return r.ok ? r.out : std::string();
    }

    bool Set(const char* key, const std::string& value) {
        const CommandResult r = RunSettingsCommand({"gsettings", "set", kSchema, key, value});
        if (!r.ok) LogPrint("SystemMouse: setting %s to %s failed: %s", key, value.c_str(), r.err.c_str());
        // gsettings falls back to a memory store when the session has none:
        // the value is then lost when the command ends.
        if (r.ok && r.err.find("memory") != std::string::npos && !m_loggedMemory) {
            m_loggedMemory = true;
            LogPrint("SystemMouse: the session has no settings store; mouse settings are not kept");
        }
        return r.ok;
    }

    bool m_loggedMemory = false;
};

} // namespace

std::unique_ptr<DesktopMouse> CreateGnomeMouse() { return std::make_unique<GnomeMouse>(); }

} // namespace vorla
