#include "cli/ProfileSet.h"

#include "base/Utf.h"
#include "buttons/ButtonSetting.h"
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
#include "device/ApplyChecks.h"
#include "platform/UserDialogs.h"
#include "profile/ProfileCodec.h"

#include <cstdio>
#include <cstdlib>

namespace vorla::cli {

namespace {

const char* kSetUsage =
    "usage: vorlactl profile set N SETTING VALUE... [--apply]\n"
    "  name TEXT                  at most 19 characters\n"
    "  current                    makes N the current profile\n"
    "  dpi LEVEL VALUE|XxY|on|off a value of the sensor's list; XxY on sensors with separate X/Y\n"
    "  colour LEVEL #rrggbb\n"
    "  rate MODE HZ               a rate the sensor offers\n"
    "  lighting fixed BRIGHTNESS | breathing PERIOD | neon RATE PARAM COLOURS [LIGHT]\n"
    "         | effect PERIOD COLOURS [LIGHT]\n"
    "                             values as the DPI & lighting page's boxes show them\n"
    "  button MODE BUTTON FUNCTION [SPEED COUNT]\n"
    "                             FUNCTION as `vorlactl profile functions` lists it;\n"
    "                             SPEED and COUNT (0 to 255) for a fire key\n";

int Usage(const std::string& line) {
    std::fprintf(stderr, "vorlactl profile set: %s\n%s", line.c_str(), kSetUsage);
    return 2;
}

// A number within [low, high]; false with the usage line printed.
bool Number(const std::string& text, const char* what, unsigned long low, unsigned long high, unsigned long& value) {
    if (ParseCount(text, value) && value >= low && value <= high) return true;
    Usage("\"" + text + "\" is not a " + what + " (" + std::to_string(low) + " to " + std::to_string(high) + ")");
    return false;
}

const SensorCfg* Sensor() { return pSensorCfg(); }

int LevelsInUse() { return DpiLevelsInUse(Sensor()); }

int ModesInUse() {
    const SensorCfg* s = Sensor();
    return s && s->nModeCount >= 1 && s->nModeCount <= kModeCount ? s->nModeCount : kModeCount;
}

int KeysInUse() {
    const SensorCfg* s = Sensor();
    return s && s->nKeyCount >= 1 && s->nKeyCount <= kKeyCount ? s->nKeyCount : kKeyCount;
}

std::string Join(const std::vector<std::string>& parts, const char* sep) {
    std::string out;
    for (const std::string& p : parts) out += (out.empty() ? "" : sep) + p;
    return out;
}

// The sensor's DPI values, for the refusal line: all when few, else the
// first and last few.
std::string DpiValuesText(const uint32_t* values, int count) {
    std::vector<std::string> parts;
    for (int i = 0; i < count; ++i) {
        if (count > 24 && i == 10) {
            parts.emplace_back("...");
            i = count - 10;
        }
        parts.push_back(std::to_string(values[i]));
    }
    return Join(parts, ", ");
}

bool InDpiList(const uint32_t* values, int count, unsigned long v) {
    for (int i = 0; i < count; ++i)
        if (values[i] == v) return true;
    return false;
}

// A DPI level changed as on the DPI page: the rows are taken from the
// profile, changed, and put back whole (levels beyond those in use are off,
// without separate X/Y each Y is its X).
int SetDpi(ProfileFile& p, const std::vector<std::string>& w, SetEffects& effects) {
    if (w.size() != 3) return Usage("dpi takes LEVEL and VALUE, XxY, on or off");
    const int levels = LevelsInUse();
    if (levels == 0) return Usage("no sensor is configured");
    unsigned long level = 0;
    if (!Number(w[1], "DPI level", 1, unsigned(levels), level)) return 2;
    DpiRows rows = DpiRowsFromProfile(p, levels);
    DpiRow& d = rows.rows[level - 1];
    if (w[2] == "on" || w[2] == "off") {
        if (d.on != (w[2] == "on")) {
            const DpiLevelSwitch s = ToggleDpiLevel(rows, levels, int(level - 1), -1);
            if (s.refused) {
                std::fprintf(stderr, "%s\n", Text(kLastDpiLevelText).c_str());
                return 1;
            }
            if (w[2] == "off") effects.dpiLevelOff = int(level - 1);
        }
        DpiRowsToProfile(rows, p);
        return -1;
    }
    const uint32_t* values = nullptr;
    int count = 0;
    if (!GetDpiList(Sensor()->dwSensorID, values, count) || count == 0)
        return Usage("the sensor has no DPI list");
    const size_t x = w[2].find_first_of("xX");
    const std::string xText = w[2].substr(0, x), yText = x == std::string::npos ? xText : w[2].substr(x + 1);
    if (x != std::string::npos && !DpiSeparateXY(Sensor()))
        return Usage("this sensor takes one value per level, not separate X and Y");
    unsigned long vx = 0, vy = 0;
    for (const auto& [text, value] : {std::pair<const std::string&, unsigned long&>{xText, vx}, {yText, vy}}) {
        if (!ParseCount(text, value) || !InDpiList(values, count, value))
            return Usage("\"" + text + "\" is not a DPI value of the sensor (" + DpiValuesText(values, count) + ")");
    }
    d.x = int32_t(vx);
    d.y = int32_t(vy);
    if (vx != vy) rows.separate = true;
    DpiRowsToProfile(rows, p);
    return -1;
}

int SetColour(ProfileFile& p, const std::vector<std::string>& w) {
    if (w.size() != 3) return Usage("colour takes LEVEL and #rrggbb");
    const int levels = LevelsInUse();
    if (levels == 0) return Usage("no sensor is configured");
    unsigned long level = 0;
    if (!Number(w[1], "DPI level", 1, unsigned(levels), level)) return 2;
    const std::string& c = w[2];
    bool ok = c.size() == 7 && c[0] == '#';
    for (size_t i = 1; ok && i < c.size(); ++i) ok = std::isxdigit(static_cast<unsigned char>(c[i])) != 0;
    if (!ok) return Usage("\"" + c + "\" is not a colour (#rrggbb, six hexadecimal digits)");
    const unsigned long rgb = std::strtoul(c.c_str() + 1, nullptr, 16);
    DpiRows rows = DpiRowsFromProfile(p, levels);
    rows.rows[level - 1].colour = uint32_t(((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16));
    DpiRowsToProfile(rows, p);
    return -1;
}

int SetRate(ProfileFile& p, const std::vector<std::string>& w) {
    if (w.size() != 3) return Usage("rate takes MODE and HZ");
    unsigned long mode = 0;
    if (!Number(w[1], "mode", 1, unsigned(ModesInUse()), mode)) return 2;
    // As the button page, which shows no rate bar then.
    if (!ModeRateChosen(Config(), int(mode - 1)))
        return Usage("this product sets no report rate for mode " + w[1]);
    std::vector<std::string> offered;
    const SensorCfg* s = Sensor();
    for (int i = 0; s && i < 4 && s->Rates[i] != 0; ++i) {
        char buf[16];
        std::snprintf(buf, sizeof buf, "%x", s->Rates[i]);
        offered.emplace_back(buf);
        // The rate code holds the rate's decimal digits as hexadecimal ones.
        if (w[2] == buf) {
            p.ReportRate[mode - 1] = s->Rates[i];
            return -1;
        }
    }
    return Usage("\"" + w[2] + "\" is not a report rate of the sensor (" + Join(offered, ", ") + ")");
}

// A lighting box's value by its text; false with the allowed texts printed.
bool LedValue(const std::string& text, const char* what, int kind, const std::vector<int>& codes, int& code) {
    std::vector<std::string> allowed;
    for (int c : codes) {
        const std::string t = LedParamText(kind, c);
        if (t == text) {
            code = c;
            return true;
        }
        allowed.push_back("\"" + t + "\"");
    }
    Usage("\"" + text + "\" is not a " + what + " (" + Join(allowed, ", ") + ")");
    return false;
}

std::vector<int> Codes(int kind) {
    std::vector<int> codes;
    for (int c = 1; c <= LedParamCount(kind); ++c) codes.push_back(c);
    return codes;
}

// The colour mode and its light: LIGHT only where the colour mode has one.
bool ColourAndLight(const std::vector<std::string>& w, size_t at, int colourKind, int& colour, int& light) {
    if (!LedValue(w[at], "colour mode", colourKind, OfferedColourModes(Config().Effet), colour)) return false;
    const int lightKind = ParamKindOfColourMode(colour);
    if (lightKind == 0) {
        light = 0;
        if (w.size() == at + 1) return true;
        Usage("colour mode \"" + w[at] + "\" takes no LIGHT value");
        return false;
    }
    if (w.size() != at + 2) {
        Usage("colour mode \"" + w[at] + "\" needs a LIGHT value");
        return false;
    }
    return LedValue(w[at + 1], "light value", lightKind, Codes(lightKind), light);
}

// The four sections of the DPI & lighting page, chosen and filled as there.
int SetLighting(ProfileFile& p, const std::vector<std::string>& w) {
    if (Config().ShowLED == 0) return Usage("this product has no lighting settings");
    if (w.size() < 2) return Usage("lighting takes a section: fixed, breathing, neon or effect");
    const std::string& section = w[1];
    const int id = section == "fixed" ? kSectionFixed : section == "breathing" ? kSectionBreathe
                   : section == "neon"  ? kSectionNeon : section == "effect" ? kSectionEffect : kSectionNone;
    if (id == kSectionNone) return Usage("\"" + section + "\" is not a lighting section (fixed, breathing, neon, effect)");
    LightingControls c = ChooseSection(LightingFromProfile(p), id);
    if (id == kSectionFixed) {
        if (w.size() != 3) return Usage("lighting fixed takes BRIGHTNESS");
        if (!LedValue(w[2], "brightness", kLedPercent, Codes(kLedPercent), c.fixedParam)) return 2;
    } else if (id == kSectionBreathe) {
        if (w.size() != 3) return Usage("lighting breathing takes PERIOD");
        if (!LedValue(w[2], "breathing period", kLedSeconds4to8, Codes(kLedSeconds4to8), c.breatheParam)) return 2;
    } else if (id == kSectionNeon) {
        if (w.size() != 5 && w.size() != 6) return Usage("lighting neon takes RATE PARAM COLOURS [LIGHT]");
        if (!LedValue(w[2], "neon rate", kLedHertz, Codes(kLedHertz), c.neonRate) ||
            !LedValue(w[3], "neon parameter", kLedPlain, Codes(kLedPlain), c.neonParam) ||
            !ColourAndLight(w, 4, kLedColourMode, c.neonColour, c.neonLight))
            return 2;
    } else {
        if (w.size() != 4 && w.size() != 5) return Usage("lighting effect takes PERIOD COLOURS [LIGHT]");
        if (!LedValue(w[2], "effect period", kLedHalfTo5, Codes(kLedHalfTo5), c.effectParam) ||
            !ColourAndLight(w, 3, kLedColourMode2, c.effectColour, c.effectLight))
            return 2;
    }
    LightingToProfile(c, Config(), p);
    return -1;
}

int SetName(ProfileFile& p, const std::vector<std::string>& w) {
    if (w.size() != 2) return Usage("name takes one TEXT (quote it when it holds blanks)");
    if (!IsValidUtf8(w[1])) return Usage("the name is not UTF-8 text");
    const size_t units = Utf8ToUtf16(w[1]).size();
    if (units == 0 || units >= size_t(kProfileNameUnits))
        return Usage("a profile name has 1 to " + std::to_string(kProfileNameUnits - 1) + " characters");
    SetProfileName(p, w[1]);
    return -1;
}

// The button page's rules live in the core (SetButtonByText); here only the
// numbers are read.
int SetButton(ProfileFile& p, const std::vector<std::string>& w) {
    if (w.size() != 4 && w.size() != 6) return Usage("button takes MODE, BUTTON and FUNCTION (and SPEED COUNT for a fire key)");
    unsigned long mode = 0, button = 0, speed = 0, count = 0;
    if (!Number(w[1], "mode", 1, unsigned(ModesInUse()), mode)) return 2;
    if (!Number(w[2], "button", 1, unsigned(KeysInUse()), button)) return 2;
    if (w.size() == 6 &&
        (!Number(w[4], "fire speed", 0, 255, speed) || !Number(w[5], "fire count", 0, 255, count)))
        return 2;
    ButtonSetting setting;
    setting.mode = int(mode - 1);
    setting.button = int(button - 1);
    setting.function = w[3];
    setting.speedAndCount = w.size() == 6;
    setting.speed = unsigned(speed);
    setting.count = unsigned(count);
    const ButtonSetResult r = SetButtonByText(p, setting);
    switch (r.status) {
    case ButtonSetStatus::Stored: return -1;
    case ButtonSetStatus::BadValue: return Usage(r.why + " (see vorlactl profile functions)");
    case ButtonSetStatus::Refused: return 1;
    }
    return 1;
}

} // namespace

std::vector<std::string> LightingSetWords(const ProfileFile& p) {
    const LightingControls c = LightingFromProfile(p);
    auto withLight = [](std::vector<std::string> words, int colour, int light) {
        if (const int kind = ParamKindOfColourMode(colour)) words.push_back(LedParamText(kind, light));
        return words;
    };
    switch (c.section) {
    case kSectionFixed: return {"fixed", LedParamText(kLedPercent, c.fixedParam)};
    case kSectionBreathe: return {"breathing", LedParamText(kLedSeconds4to8, c.breatheParam)};
    case kSectionNeon:
        return withLight({"neon", LedParamText(kLedHertz, c.neonRate), LedParamText(kLedPlain, c.neonParam),
                          LedParamText(kLedColourMode, c.neonColour)},
                         c.neonColour, c.neonLight);
    case kSectionEffect:
        return withLight({"effect", LedParamText(kLedHalfTo5, c.effectParam),
                          LedParamText(kLedColourMode2, c.effectColour)},
                         c.effectColour, c.effectLight);
    default: return {};
    }
}

int SetProfileValue(ProfileList& list, ProfileFile& p, const std::vector<std::string>& w, SetEffects& effects) {
    if (w.empty()) return Usage("no SETTING given");
    const std::string& s = w[0];
    if (s == "name") return SetName(p, w);
    if (s == "current") {
        if (w.size() != 1) return Usage("current takes no value");
        list.current = &p;
        return -1;
    }
    if (s == "dpi") return SetDpi(p, w, effects);
    if (s == "colour" || s == "color") return SetColour(p, w);
    if (s == "rate") return SetRate(p, w);
    if (s == "button") return SetButton(p, w);
    if (s == "lighting") return SetLighting(p, w);
    return Usage("\"" + s + "\" is not a setting (name, current, dpi, colour, rate, lighting, button)");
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
