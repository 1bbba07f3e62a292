// Xfce's mouse settings: the double-click time in its settings store
// (xfconf, channel xsettings, /Net/DoubleClickTime; xfsettingsd hands it to
// every program through XSETTINGS), the acceleration through the X server
// Xfce runs on (Xfce keeps pointer settings per input device only).
#include "base/LogSink.h"
#include "platform/linux/DesktopMouse.h"
#include "platform/linux/SettingsCommand.h"

namespace vorla {

namespace {

class XfceMouse : public DesktopMouse {
public:
    bool Answers() override { return RunSettingsCommand({"xfconf-query", "-c", "xsettings", "-l"}).ok; }
    const char* Name() const override { return "Xfce"; }

    bool Takes(SystemMouseParam param, const SystemMouseValue& value) const override {
        return param == SystemMouseParam::DoubleClickTime ||
               (param == SystemMouseParam::Acceleration && m_xAnswers && m_x->Takes(param, value));
    }

    bool Read(SystemMouseParam param, SystemMouseValue& value) override {
        if (param == SystemMouseParam::Acceleration) return m_x->Read(param, value);
        if (param != SystemMouseParam::DoubleClickTime) return false;
        const CommandResult r = RunSettingsCommand({"xfconf-query", "-c", "xsettings", "-p", kDoubleClick});
        int ms = 0;
        if (!r.ok || !ParseInteger(r.out, ms)) return false;
        value = {ms, 0, 0};
        return true;
    }

    bool Write(SystemMouseParam param, const SystemMouseValue& value) override {
        if (param == SystemMouseParam::Acceleration) return m_x->Write(param, value);
        if (param != SystemMouseParam::DoubleClickTime) return false;
        const CommandResult r = RunSettingsCommand(
            {"xfconf-query", "-c", "xsettings", "-p", kDoubleClick, "-n", "-t", "int", "-s", std::to_string(value[0])});
        if (!r.ok) LogPrint("SystemMouse: setting xsettings %s failed: %s", kDoubleClick, r.err.c_str());
        return r.ok;
    }

private:
    static constexpr const char* kDoubleClick = "/Net/DoubleClickTime";
    std::unique_ptr<DesktopMouse> m_x = CreateXServerMouse();
    bool m_xAnswers = m_x->Answers();
};

} // namespace

std::unique_ptr<DesktopMouse> CreateXfceMouse() { return std::make_unique<XfceMouse>(); }

} // namespace vorla
