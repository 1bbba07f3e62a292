/*
 * Changes one value of a profile from a list of words, the setting's name first, and reports the
 * outcome as a Step. SetProfileSetting picks a handler by the first word. Each handler checks the
 * word count and reads its numbers through Number, which fills the Invalid step on failure. A
 * handler writes into the profile only after its own checks pass. The DPI and colour handlers read
 * the whole DPI table with DpiRowsFromProfile, change one row and write the table back. The
 * lighting and button handlers hand the words to their pages' rules, and FitProfileName can also
 * be called alone to learn what name the profile field would hold.
 */
#include "session/ProfileSettings.h"

#include "app/TextTable.h"
#include "base/Utf.h"
#include "base/WholeNumber.h"
#include "buttons/ButtonSetting.h"
#include "config/AppConfig.h"
#include "config/ColourText.h"
#include "config/SensorCatalogue.h"
#include "config/SensorCfg.h"
#include "config/SensorUse.h"
#include "device/ApplyChecks.h"
#include "performance/DpiLevels.h"
#include "performance/LightingBoxes.h"
#include "profile/ProfileCodec.h"

namespace vorla {

namespace {

const char* kUsage =
    "  name TEXT                  1 to 19 characters (a longer name is cut)\n"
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

// A number within [low, high]; else the Invalid step that says so.
bool Number(const std::string& text, const char* what, unsigned long low, unsigned long high, unsigned long& value,
            Step& bad) {
    // ParseWholeNumber must succeed and the value must fall in the closed range: with low 1 and
    // high 4, "4" passes and "0" or "5" fills `bad`.
    if (ParseWholeNumber(text, value) && value >= low && value <= high) return true;
    // `value` may already hold the parsed number when it is out of range; callers then return
    // `bad` and do not use it.
    bad = Step::Invalid("\"" + text + "\" is not a " + what + " (" + std::to_string(low) + " to " +
                        std::to_string(high) + ")");
    return false;
}

std::string Join(const std::vector<std::string>& parts, const char* sep) {
    std::string out;
    // The separator goes before each part only once `out` is no longer empty, so an empty first
    // part also leaves the second without one.
    for (const std::string& p : parts) out += (out.empty() ? "" : sep) + p;
    return out;
}

// The sensor's DPI values, for the refusal line: all when few, else the
// first and last few.
std::string DpiValuesText(const uint32_t* values, int count) {
    std::vector<std::string> parts;
    for (int i = 0; i < count; ++i) {
        // Past 24 values, only the first ten and last ten are listed. For 30 values, i reaches 10,
        // "..." is added and i jumps to 20, so values 0 to 9 and 20 to 29 are shown. For 25 it
        // jumps to 15.
        if (count > 24 && i == 10) {
            parts.emplace_back("...");
            i = count - 10;
        }
        parts.push_back(std::to_string(values[i]));
    }
    return Join(parts, ", ");
}

// A plain linear search; only an exact entry of the list matches.
bool InDpiList(const uint32_t* values, int count, unsigned long v) {
    for (int i = 0; i < count; ++i)
        if (values[i] == v) return true;
    return false;
}

// A DPI level changed as on the DPI page: the rows are taken from the
// profile, changed, and put back whole (levels beyond those in use are off,
// without separate X/Y each Y is its X).
Step SetDpi(ProfileFile& p, const std::vector<std::string>& w, SettingEffects& effects) {
    // The words are dpi, LEVEL and one value word.
    if (w.size() != 3) return Step::Invalid("dpi takes LEVEL and VALUE, XxY, on or off");
    const SensorCfg* sensor = pSensorCfg();
    // A count of 0 levels is taken as no sensor configured.
    const int levels = DpiLevelsInUse(sensor);
    if (levels == 0) return Step::Invalid("no sensor is configured");
    unsigned long level = 0;
    Step bad;
    if (!Number(w[1], "DPI level", 1, unsigned(levels), level, bad)) return bad;
    DpiRows rows = DpiRowsFromProfile(p, levels);
    // LEVEL is 1-based in the words; the rows are 0-based.
    DpiRow& d = rows.rows[level - 1];
    if (w[2] == "on" || w[2] == "off") {
        // ToggleDpiLevel is called only for a change of state. Asking for the state the level
        // already has writes the rows back unchanged and is Done.
        if (d.on != (w[2] == "on")) {
            const DpiLevelSwitch s = ToggleDpiLevel(rows, levels, int(level - 1), -1);
            // A refusal returns before DpiRowsToProfile, so the profile keeps the level.
            if (s.refused) return Step::Refused(Text(kLastDpiLevelText));
            // The 0-based level that was switched off is handed back to the caller.
            if (w[2] == "off") effects.dpiLevelOff = int(level - 1);
        }
        DpiRowsToProfile(rows, p);
        return Step::Done();
    }
    const uint32_t* values = nullptr;
    int count = 0;
    // The list is looked up by the sensor's ID, and an empty list counts as none.
    if (!GetDpiList(sensor->dwSensorID, values, count) || count == 0)
        return Step::Invalid("the sensor has no DPI list");
    // An x in either case splits "800x1600" into X and Y text; without one, Y is the same text as
    // X.
    const size_t x = w[2].find_first_of("xX");
    const std::string xText = w[2].substr(0, x), yText = x == std::string::npos ? xText : w[2].substr(x + 1);
    // Any XxY form is refused on such a sensor, even one with equal halves such as "800x800".
    if (x != std::string::npos && !DpiSeparateXY(sensor))
        return Step::Invalid("this sensor takes one value per level, not separate X and Y");
    unsigned long vx = 0, vy = 0;
    // Both halves are checked the same way through references bound to vx and vy. The first bad
    // half returns Invalid with the sensor's values listed, before any row changes.
    for (const auto& [text, value] : {std::pair<const std::string&, unsigned long&>{xText, vx}, {yText, vy}}) {
        if (!ParseWholeNumber(text, value) || !InDpiList(values, count, value))
            return Step::Invalid("\"" + text + "\" is not a DPI value of the sensor (" +
                                 DpiValuesText(values, count) + ")");
    }
    d.x = int32_t(vx);
    d.y = int32_t(vy);
    // Different X and Y turn the table's separate flag on. Equal ones leave the flag as it was, so
    // an earlier separate setting stays.
    if (vx != vy) rows.separate = true;
    DpiRowsToProfile(rows, p);
    return Step::Done();
}

Step SetColour(ProfileFile& p, const std::vector<std::string>& w) {
    if (w.size() != 3) return Step::Invalid("colour takes LEVEL and #rrggbb");
    const int levels = DpiLevelsInUse(pSensorCfg());
    if (levels == 0) return Step::Invalid("no sensor is configured");
    unsigned long level = 0;
    Step bad;
    if (!Number(w[1], "DPI level", 1, unsigned(levels), level, bad)) return bad;
    Colour colour = 0;
    // The rows are read and written only once the colour word parses.
    if (!ParseColourHex(w[2], colour))
        return Step::Invalid("\"" + w[2] + "\" is not a colour (#rrggbb, six hexadecimal digits)");
    DpiRows rows = DpiRowsFromProfile(p, levels);
    rows.rows[level - 1].colour = colour;
    DpiRowsToProfile(rows, p);
    return Step::Done();
}

Step SetRate(ProfileFile& p, const std::vector<std::string>& w) {
    if (w.size() != 3) return Step::Invalid("rate takes MODE and HZ");
    unsigned long mode = 0;
    Step bad;
    // MODE runs from 1 to the sensor's ModesInUse.
    if (!Number(w[1], "mode", 1, unsigned(ModesInUse(pSensorCfg())), mode, bad)) return bad;
    // As the button page, which shows no rate bar then.
    if (!ModeRateChosen(Config(), int(mode - 1)))
        return Step::Invalid("this product sets no report rate for mode " + w[1]);
    // OfferedRateOf maps the HZ text to the rate's code, and 0 means the sensor does not offer it.
    if (const uint32_t code = OfferedRateOf(pSensorCfg(), w[2])) {
        // The code is stored at the 0-based mode index.
        p.ReportRate[mode - 1] = code;
        return Step::Done();
    }
    std::vector<std::string> offered;
    // On failure the offered rates are turned back into numbers with RateNumber, for the message.
    for (uint32_t r : OfferedRates(pSensorCfg())) offered.push_back(RateNumber(r));
    return Step::Invalid("\"" + w[2] + "\" is not a report rate of the sensor (" + Join(offered, ", ") + ")");
}

Step SetLighting(ProfileFile& p, const std::vector<std::string>& w) {
    if (!LightingShown(Config())) return Step::Invalid("this product has no lighting settings");
    LightingControls c = LightingFromProfile(p);
    // Every word after `lighting` goes to LightingFromWords, which edits the controls read from
    // the profile and returns an empty reason on success. The profile is written only then.
    const std::string why = LightingFromWords(std::vector<std::string>(w.begin() + 1, w.end()), Config(), c);
    if (!why.empty()) return Step::Invalid(why);
    LightingToProfile(c, Config(), p);
    return Step::Done();
}

// The button page's rules live in buttons/ButtonSetting; here only the
// numbers are read. A refusal of the page was shown through Dialogs().
Step SetButton(ProfileFile& p, const std::vector<std::string>& w) {
    // Four words without fire values, six with SPEED and COUNT.
    if (w.size() != 4 && w.size() != 6)
        return Step::Invalid("button takes MODE, BUTTON and FUNCTION (and SPEED COUNT for a fire key)");
    const SensorCfg* sensor = pSensorCfg();
    // Zero buttons in use is taken as no sensor configured.
    if (ButtonsInUse(sensor) == 0) return Step::Invalid("no sensor is configured");
    unsigned long mode = 0, button = 0, speed = 0, count = 0;
    Step bad;
    // The || stops at the first bad number, so `bad` holds that number's message.
    if (!Number(w[1], "mode", 1, unsigned(ModesInUse(sensor)), mode, bad) ||
        !Number(w[2], "button", 1, unsigned(ButtonsInUse(sensor)), button, bad))
        return bad;
    if (w.size() == 6 &&
        (!Number(w[4], "fire speed", 0, 255, speed, bad) || !Number(w[5], "fire count", 0, 255, count, bad)))
        return bad;
    ButtonSetting setting;
    setting.mode = int(mode - 1);
    setting.button = int(button - 1);
    setting.function = w[3];
    // speedAndCount records whether the fire values were given; without them speed and count pass
    // as 0.
    setting.speedAndCount = w.size() == 6;
    setting.speed = unsigned(speed);
    setting.count = unsigned(count);
    const ButtonSetResult r = SetButtonByText(p, setting);
    switch (r.status) {
    case ButtonSetStatus::Stored: return Step::Done();
    // BadValue's reason is passed on with a pointer to the function list.
    case ButtonSetStatus::BadValue: return Step::Invalid(r.why + " (see vorlactl profile functions)");
    case ButtonSetStatus::Refused: return Step::Refused({});
    }
    // Reached only when the status matches no case, which is then treated as a refusal.
    return Step::Refused({});
}

Step SetName(ProfileFile& p, const std::vector<std::string>& w) {
    // A name with blanks must arrive as a single word.
    if (w.size() != 2) return Step::Invalid("name takes one TEXT (quote it when it holds blanks)");
    std::string name;
    Step step = FitProfileName(w[1], name);
    // A Done that carries a note about a cut still stores the cut name. A refusal leaves the
    // profile untouched.
    if (step.Ok()) SetProfileName(p, name);
    return step;
}

} // namespace

Step FitProfileName(const std::string& text, std::string& name) {
    // Checked first, so text that is not UTF-8 is refused rather than cut.
    if (!IsValidUtf8(text)) return Step::Refused("The name is not UTF-8 text.");
    bool blank = true;
    // Only space, tab, CR and LF count as blank. An empty text is blank too, since the loop then
    // leaves `blank` true.
    for (char c : text) blank = blank && (c == ' ' || c == '\t' || c == '\r' || c == '\n');
    if (blank) return Step::Refused("A profile name has 1 to " + std::to_string(kProfileNameUnits - 1) + " characters.");
    // The name is stored into a zeroed scratch profile and read back. The cut is therefore exactly
    // the one SetProfileName makes, and the real profile is not touched.
    ProfileFile scratch{};
    SetProfileName(scratch, text);
    name = ProfileName(scratch);
    // Equal text means nothing was cut. Otherwise Done carries a note giving kProfileNameUnits - 1
    // as the length and the name as cut.
    if (name == text) return Step::Done();
    return Step::Done("The name was cut to " + std::to_string(kProfileNameUnits - 1) + " characters: \"" + name + "\"");
}

Step SetProfileSetting(ProfileFile& p, const std::vector<std::string>& w, SettingEffects& effects) {
    if (w.empty()) return Step::Invalid("no SETTING given");
    const std::string& s = w[0];
    if (s == "name") return SetName(p, w);
    if (s == "dpi") return SetDpi(p, w, effects);
    // Both spellings reach SetColour. An unknown first word is Invalid and lists the settings.
    if (s == "colour" || s == "color") return SetColour(p, w);
    if (s == "rate") return SetRate(p, w);
    if (s == "lighting") return SetLighting(p, w);
    if (s == "button") return SetButton(p, w);
    return Step::Invalid("\"" + s + "\" is not a setting (name, current, dpi, colour, rate, lighting, button)");
}

const char* ProfileSettingUsage() { return kUsage; }

} // namespace vorla
