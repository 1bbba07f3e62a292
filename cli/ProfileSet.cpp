#include "cli/ProfileSet.h"

#include "base/Utf.h"
#include "buttons/FunctionCatalogue.h"
#include "buttons/FunctionText.h"
#include "buttons/GunPresets.h"
#include "cli/Command.h"
#include "cli/Json.h"
#include "config/AppConfig.h"
#include "config/SensorCatalogue.h"
#include "app/TextTable.h"
#include "performance/DpiLevels.h"
#include "performance/LightingModes.h"
#include "performance/LightingSections.h"
#include "config/SensorCfg.h"
#include "config/SensorUse.h"
#include "device/ApplyChecks.h"
#include "platform/UserDialogs.h"
#include "profile/ProfileCodec.h"
#include "session/ProfileSettings.h"

#include <cstdio>
#include <cstdlib>

namespace vorla::cli {

namespace {

int Usage(const std::string& line) {
    std::fprintf(stderr, "vorlactl profile set: %s\nusage: vorlactl profile set N SETTING VALUE... [--apply]\n%s", line.c_str(),
                 ProfileSettingUsage());
    return 2;
}

// A number within [low, high]; false with the usage line printed.
bool Number(const std::string& text, const char* what, unsigned long low, unsigned long high, unsigned long& value) {
    if (ParseCount(text, value) && value >= low && value <= high) return true;
    Usage("\"" + text + "\" is not a " + what + " (" + std::to_string(low) + " to " + std::to_string(high) + ")");
    return false;
}

int ModesInUse() { return vorla::ModesInUse(pSensorCfg()); }

int KeysInUse() { return ButtonsInUse(pSensorCfg()); }

// The answers a menu choice's dialogs would give, taken from the command line.
class CommandLineAnswers : public AssignmentDialogs {
public:
    explicit CommandLineAnswers(const FunctionChoice& c) : m_choice(c) {}
    bool PickMacro(HWND, uint32_t& macroId) override {
        macroId = m_choice.macroId;
        return true;
    }
    bool CaptureCombo(HWND, const std::string&, bool, uint32_t& result) override {
        result = m_choice.combo;
        return true;
    }
    bool FireKey(HWND, const KeyAssign&, uint8_t& key, uint8_t& speed, uint8_t& count) override {
        key = m_choice.fire.key;
        // As the fire key dialog's OK: a slower speed is raised.
        speed = m_choice.fire.speed < kFireMinSpeed ? kFireMinSpeed : m_choice.fire.speed;
        count = m_choice.fire.count;
        return true;
    }
    bool GunPreset(HWND, const KeyAssign& current, uint32_t& parameter, bool& threeClick) override {
        parameter = m_choice.gunParameter;
        threeClick = m_threeClick;
        (void)current;
        return true;
    }
    void OpenMacroPage() override {}
    bool m_threeClick = false;

private:
    FunctionChoice m_choice;
};

int SetButton(ProfileFile& p, const std::vector<std::string>& w) {
    if (w.size() != 4 && w.size() != 6) return Usage("button takes MODE, BUTTON and FUNCTION (and SPEED COUNT for a fire key)");
    unsigned long mode = 0, button = 0;
    if (!Number(w[1], "mode", 1, unsigned(ModesInUse()), mode)) return 2;
    if (!Number(w[2], "button", 1, unsigned(KeysInUse()), button)) return 2;
    // The button page works on the mode it shows.
    ProfileFile work = p;
    work.nMode = int32_t(mode - 1);
    FunctionChoice choice;
    const std::string why = ParseFunctionText(w[3], &work, choice);
    if (!why.empty()) return Usage(why + " (see vorlactl profile functions)");
    if (w.size() == 6) {
        if (choice.menuId != kFunFire) return Usage("SPEED and COUNT are for a fire key only");
        unsigned long speed = 0, count = 0;
        if (!Number(w[4], "fire speed", 0, 255, speed) || !Number(w[5], "fire count", 0, 255, count)) return 2;
        choice.fire.speed = uint8_t(speed);
        choice.fire.count = uint8_t(count);
    } else if (choice.menuId == kFunFire) {
        // A fire key given again keeps its speed and count.
        const KeyAssign& old = work.Keys[work.nMode][button - 1];
        if (old.dwFunID == kFunFire) {
            const FireKeyValues v = UnpackFireParameter(old.dwParameter);
            choice.fire.speed = v.speed;
            choice.fire.count = v.count;
        }
    }
    CommandLineAnswers answers(choice);
    answers.m_threeClick = (work.dwGunOptions & kGunTriggerBit) != 0;
    const StoreResult r = SelectionToAssignment(nullptr, &work, choice.menuId, int(button - 1), answers);
    if (r != StoreResult::Stored) return 1;
    work.nMode = p.nMode;
    p = work;
    return -1;
}

} // namespace

int SetButtonValue(ProfileFile& p, const std::vector<std::string>& w) {
    if (KeysInUse() == 0) return Usage("no sensor is configured");
    return SetButton(p, w);
}

void PrintFunctions(const ProfileFile& p, bool json) {
    const std::vector<FunctionForm> forms = FunctionForms(&p);
    if (json) {
        Json j;
        j.Open('[');
        for (const FunctionForm& f : forms) {
            j.Open('{');
            j.Field("id", f.menuId);
            j.Field("text", f.text);
            j.Field("kind", std::string(f.kind));
            j.Close('}');
        }
        j.Close(']');
        std::printf("%s\n", j.Text().c_str());
        return;
    }
    for (const FunctionForm& f : forms) std::printf("%s\n", f.text.c_str());
}

} // namespace vorla::cli
