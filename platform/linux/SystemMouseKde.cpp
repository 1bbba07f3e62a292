// KDE Plasma's mouse settings, in the desktop's own configuration files,
// read and written with its kreadconfig/kwriteconfig tools (Plasma 6's, else
// Plasma 5's); after each change the KGlobalSettings reload signal
// (notifyChange: settings changed, mouse) tells the session's programs.
//
//   double-click time   <-> kdeglobals [KDE] DoubleClickInterval (ms)
//   wheel scroll lines  <-> kdeglobals [KDE] WheelScrollLines (no page scrolling)
//   pointer speed 1..20 <-> kcminputrc [Mouse] XLbInptPointerAcceleration -1..1
//   acceleration        <-> kcminputrc [Mouse] X11LibInputXAccelProfileFlat:
//                           true is 0,0,0; false is 6,10,1
#include "base/LogSink.h"
#include "platform/linux/DesktopMouse.h"
#include "platform/linux/SettingsCommand.h"

namespace vorla {

namespace {

struct Key {
    const char* file;
    const char* group;
    const char* key;
};
constexpr Key kDoubleClick{"kdeglobals", "KDE", "DoubleClickInterval"};
constexpr Key kWheelLines{"kdeglobals", "KDE", "WheelScrollLines"};
constexpr Key kSpeed{"kcminputrc", "Mouse", "XLbInptPointerAcceleration"};
constexpr Key kFlat{"kcminputrc", "Mouse", "X11LibInputXAccelProfileFlat"};

class KdeMouse : public DesktopMouse {
public:
    KdeMouse() : m_version(OnPath("kreadconfig6") && OnPath("kwriteconfig6") ? "6" : "5") {}

    // Only when it can write too: kreadconfig alone (a leftover of a
    // removed Plasma) would take settings that are then never stored.
    bool Answers() override {
        return OnPath("kwriteconfig" + m_version) && RunSettingsCommand(ReadArgs(kDoubleClick)).ok;
    }
    const char* Name() const override { return "KDE Plasma"; }

    bool Takes(SystemMouseParam param, const SystemMouseValue& value) const override {
        switch (param) {
        case SystemMouseParam::DoubleClickTime:
        case SystemMouseParam::PointerSpeed:
        case SystemMouseParam::Acceleration: return true;
        case SystemMouseParam::WheelScrollLines: return value[0] >= 1;
        default: return false;
        }
    }

    bool Read(SystemMouseParam param, SystemMouseValue& value) override {
        int n = 0;
        double unit = 0;
        switch (param) {
        case SystemMouseParam::DoubleClickTime:
        case SystemMouseParam::WheelScrollLines:
            if (!ParseInteger(Get(param == SystemMouseParam::DoubleClickTime ? kDoubleClick : kWheelLines), n)) return false;
            value = {n, 0, 0};
            return true;
        case SystemMouseParam::PointerSpeed:
            if (!ParseDecimal(Get(kSpeed), unit)) return false;
            value = {SpeedFromUnit(unit), 0, 0};
            return true;
        case SystemMouseParam::Acceleration: {
            const std::string flat = Get(kFlat);
            if (flat != "true" && flat != "false") return false;
            value = flat == "true" ? SystemMouseValue{0, 0, 0} : SystemMouseValue{6, 10, 1};
            return true;
        }
        default: return false;
        }
    }

    bool Write(SystemMouseParam param, const SystemMouseValue& value) override {
        if (!Takes(param, value)) return false;
        switch (param) {
        case SystemMouseParam::DoubleClickTime: return Set(kDoubleClick, std::to_string(value[0]));
        case SystemMouseParam::WheelScrollLines: return Set(kWheelLines, std::to_string(value[0]));
        case SystemMouseParam::PointerSpeed: return Set(kSpeed, SpeedAsUnit(value[0]));
        case SystemMouseParam::Acceleration: return Set(kFlat, value[2] != 0 ? "false" : "true");
        default: return false;
        }
    }

private:
    std::vector<std::string> ReadArgs(const Key& k) const {
        return {"kreadconfig" + m_version, "--file", k.file, "--group", k.group, "--key", k.key};
    }

    std::string Get(const Key& k) {
        const CommandResult r = RunSettingsCommand(ReadArgs(k));
        return r.ok ? r.out : std::string();
    }

    bool Set(const Key& k, const std::string& value) {
        const CommandResult r = RunSettingsCommand(
            {"kwriteconfig" + m_version, "--file", k.file, "--group", k.group, "--key", k.key, "--", value});
        if (!r.ok) {
            LogPrint("SystemMouse: setting %s [%s] %s to %s failed: %s", k.file, k.group, k.key, value.c_str(),
                     r.err.c_str());
            return false;
        }
        // The running programs of the session reload their mouse settings.
        // A session bus that did not take the signal in time is stuck: the
        // next writes do not wait for it again (the files hold the values).
        if (m_busStuck) return true;
        const CommandResult signal =
            RunSettingsCommand({"gdbus", "emit", "--session", "--object-path", "/KGlobalSettings", "--signal",
                                "org.kde.KGlobalSettings.notifyChange", "3", "0"});
        m_busStuck = signal.timedOut;
        if (!signal.ok && !m_loggedSignal) {
            m_loggedSignal = true;
            LogPrint("SystemMouse: the reload signal could not be sent (%s); programs see the change when they start",
                     signal.err.c_str());
        }
        return true;
    }

    std::string m_version;
    bool m_loggedSignal = false;
    bool m_busStuck = false;
};

} // namespace

std::unique_ptr<DesktopMouse> CreateKdeMouse() { return std::make_unique<KdeMouse>(); }

} // namespace vorla
