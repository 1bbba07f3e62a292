// vorlactl config: loads a product folder exactly as the program's start-up
// does and prints the effective configuration and every message box the
// start-up would show, in order. Exit status: 0 the configuration is usable,
// 1 it fails as start-up would ("Data Init failed"), 2 usage error.
#include "start/Startup.h"
#include "app/TextTable.h"
#include "buttons/FunctionCatalogue.h"
#include "cli/Command.h"
#include "cli/Options.h"
#include "cli/Json.h"
#include "config/AppConfig.h"
#include "config/Configuration.h"
#include "config/DefaultKeyTable.h"
#include "config/OptKeys.h"
#include "config/SensorCatalogue.h"
#include "config/SensorCfg.h"
#include "config/SensorChecks.h"
#include "macro/MacroLimits.h"
#include "platform/KnownFolders.h"
#include "platform/RecordingDialogs.h"
#include "platform/UserDialogs.h"

#include <cstdio>
#include <string>
#include <vector>

namespace vorla::cli {

namespace {



// %0*x takes its width from digits, and the width does not count the 0x prefix. For example,
// Hex(0x1a, 4) gives "0x001a", while digits 0 gives "0x1a". Sixteen bytes hold 0x, eight digits
// and the terminator.
std::string Hex(uint32_t v, int digits = 0) {
    char buf[16];
    std::snprintf(buf, sizeof(buf), "0x%0*x", digits, v);
    return buf;
}

std::string RgbText(Colour c) {
    return std::to_string(RedOf(c)) + "," + std::to_string(GreenOf(c)) + "," + std::to_string(BlueOf(c));
}

// --- output in two forms: JSON and plain text -------------------------------

class Printer {
public:
    // Each field goes either to the JSON builder or to the text, chosen at construction; Output
    // returns that one.
    explicit Printer(bool json) : m_json(json) {}
    bool IsJson() const { return m_json; }
    Json& J() { return m_j; }

    // In JSON a section is a nested object under key, so each Section needs its EndSection. In
    // text it is only a bracketed heading, and EndSection does nothing.
    void Section(const std::string& key, const std::string& title) {
        if (m_json) {
            m_j.Key(key);
            m_j.Open('{');
        } else {
            m_text += "\n[" + title + "]\n";
        }
    }
    void EndSection() {
        if (m_json) m_j.Close('}');
    }
    // shown replaces the number in text only; JSON always gets v as a number.
    void Field(const std::string& key, long long v, const std::string& shown = "") {
        if (m_json) {
            m_j.Key(key);
            m_j.Number(v);
        } else {
            Line(key, shown.empty() ? std::to_string(v) : shown);
        }
    }
    void Field(const std::string& key, const std::string& v) {
        if (m_json) {
            m_j.Key(key);
            m_j.String(v);
        } else {
            // Strings are quoted in text, so an empty value shows as "".
            Line(key, "\"" + v + "\"");
        }
    }
    void FieldBool(const std::string& key, bool v) {
        if (m_json) {
            m_j.Key(key);
            m_j.Bool(v);
        } else {
            Line(key, v ? "yes" : "no");
        }
    }
    template <class T>
    void FieldList(const std::string& key, const T* v, int n, bool hex = false) {
        if (m_json) {
            m_j.Key(key);
            m_j.Numbers(v, n);
            return;
        }
        std::string s;
        for (int i = 0; i < n; ++i) s += (i ? ", " : "") + (hex ? Hex(uint32_t(v[i])) : std::to_string((long long)v[i]));
        Line(key, s);
    }
    void FieldColour(const std::string& key, Colour c) {
        const unsigned rgb[3] = {RedOf(c), GreenOf(c), BlueOf(c)};
        if (m_json) {
            m_j.Key(key);
            m_j.Numbers(rgb, 3);
        } else {
            Line(key, RgbText(c));
        }
    }
    void FieldRect(const std::string& key, const Rect& r) {
        const int32_t v[4] = {r.left, r.top, r.right, r.bottom};
        FieldList(key, v, 4);
    }
    void FieldPoint(const std::string& key, const Point& p) {
        const int32_t v[2] = {p.x, p.y};
        FieldList(key, v, 2);
    }
    void Text(const std::string& line) { m_text += line + "\n"; }

    std::string Output() const { return m_json ? m_j.Text() + "\n" : m_text; }

private:
    void Line(const std::string& key, const std::string& value) {
        std::string k = key;
        // Keys shorter than 20 characters are padded so the values line up; longer keys are kept
        // whole.
        if (k.size() < 20) k.resize(20, ' ');
        m_text += "  " + k + " " + value + "\n";
    }
    bool m_json;
    Json m_j;
    std::string m_text;
};

// Prints every OPT key through the same list the reader walks.
class OptPrinter {
public:
    explicit OptPrinter(Printer& p) : m_p(p) {}
    // The default and hook arguments from VisitOptKeys are ignored; only the current value is
    // printed.
    void Int(const char* name, int32_t v, int, OptHook) { m_p.Field(name, v); }
    template <class T>
    void Int16(const char* name, T v, int) {
        m_p.Field(name, v);
    }
    void Int8(const char* name, uint8_t v, int) { m_p.Field(name, v); }
    void String(const char* name, const std::string& v, OptHook) { m_p.Field(name, v); }
    void Colour(const char* name, vorla::Colour v, vorla::Colour) { m_p.FieldColour(name, v); }
    void Rect(const char* name, const vorla::Rect& v, const vorla::Rect&) { m_p.FieldRect(name, v); }
    void SizeRect(const char* name, const vorla::Rect& v, const vorla::Rect&) { m_p.FieldRect(name, v); }
    void Point(const char* name, const vorla::Point& v, const vorla::Point&) { m_p.FieldPoint(name, v); }
    void Psd(const char* name, const uint8_t (&v)[kPsdBytes]) {
        // The identity code is never shown; only whether a check is made.
        bool set = false;
        for (uint8_t b : v) set = set || b != 0;
        m_p.Field(name, set ? "set" : "none");
    }
    void SnipMenu(const char* name, const uint8_t (&v)[kSnipMenuBytes]) {
        // Trailing zero bytes are dropped. For example, 3,1,0,0 prints as "3, 1".
        int n = kSnipMenuBytes;
        while (n > 0 && v[n - 1] == 0) --n;
        m_p.FieldList(name, v, n);
    }
    // Only the first count colours are printed.
    void GunColor(const char* name, const vorla::Colour (&v)[kGunColorCount], int32_t count) {
        if (m_p.IsJson()) {
            m_p.J().Key(name);
            m_p.J().Open('[', true);
            for (int i = 0; i < count; ++i) {
                const unsigned rgb[3] = {RedOf(v[i]), GreenOf(v[i]), BlueOf(v[i])};
                m_p.J().Numbers(rgb, 3);
            }
            m_p.J().Close(']');
            return;
        }
        std::string s;
        for (int i = 0; i < count; ++i) s += (i ? " / " : "") + RgbText(v[i]);
        m_p.Field(name, s);
    }
    void GunValue(const char* name, const uint8_t (&v)[kGunValueBytes], bool) { m_p.FieldList(name, v, kGunValueBytes); }

private:
    Printer& m_p;
};

// Only the first modes rows, with the first keys entries of each, are printed.
void PrintKeyTable(Printer& p, const KeyTable& table, int modes, int keys, bool withLabels) {
    if (p.IsJson()) {
        p.J().Open('[');
        for (int m = 0; m < modes; ++m) {
            p.J().Open('[');
            for (int k = 0; k < keys; ++k) {
                const KeyAssign& e = table[m][k];
                p.J().Open('{', true);
                p.J().Key("dwFunID");
                // In JSON the words are 8-digit hex strings, so they read as in the text form; the
                // matrix index stays a number.
                p.J().String(Hex(e.dwFunID, 8));
                p.J().Key("matrix");
                p.J().Number(e.nMatrixIndex);
                p.J().Key("dwParameter");
                p.J().String(Hex(e.dwParameter, 8));
                p.J().Key("stCombo");
                p.J().String(Hex(e.stCombo, 8));
                p.J().Key("dwMacroID");
                p.J().String(Hex(e.dwMacroID, 8));
                if (withLabels) {
                    p.J().Key("label");
                    p.J().Numbers(e.rcLabel, 4);
                }
                p.J().Close('}');
            }
            p.J().Close(']');
        }
        p.J().Close(']');
        return;
    }
    for (int m = 0; m < modes; ++m) {
        for (int k = 0; k < keys; ++k) {
            const KeyAssign& e = table[m][k];
            char line[160];
            std::snprintf(line, sizeof(line), "    mode %d button %2d: fun %s matrix %d param %s combo %s", m + 1, k + 1,
                          Hex(e.dwFunID, 8).c_str(), e.nMatrixIndex, Hex(e.dwParameter, 8).c_str(),
                          Hex(e.stCombo, 8).c_str());
            std::string s = line;
            if (withLabels)
                s += " label " + std::to_string(e.rcLabel[0]) + "," + std::to_string(e.rcLabel[1]) + "," +
                     std::to_string(e.rcLabel[2]) + "," + std::to_string(e.rcLabel[3]);
            p.Text(s);
        }
    }
}

void PrintSensor(Printer& p, int slot, const SensorCfg& s) {
    if (p.IsJson()) p.J().Open('{');
    else p.Text("\n[SENSOR_" + std::to_string(slot) + "]");
    p.Field("slot", slot);
    p.Field("Sensor", s.dwSensorID, Hex(s.dwSensorID, 4));
    // True only when the lookup by id returns this very slot. A slot whose lookup returns another
    // entry shows false.
    p.FieldBool("selectable", FindSensorCfg(s.dwSensorID) == &s);
    p.Field("DEFLEVEL", s.nDefLevel);
    p.Field("DM", s.nLevelCount);
    // DPI and DC show only the first DM (nLevelCount) levels.
    p.FieldList("DPI", s.Dpi, s.nLevelCount);
    if (p.IsJson()) {
        p.J().Key("DC");
        p.J().Open('[', true);
        for (int i = 0; i < s.nLevelCount; ++i) {
            const unsigned rgb[3] = {RedOf(s.DpiColor[i]), GreenOf(s.DpiColor[i]), BlueOf(s.DpiColor[i])};
            p.J().Numbers(rgb, 3);
        }
        p.J().Close(']');
    } else {
        std::string dc;
        for (int i = 0; i < s.nLevelCount; ++i) dc += (i ? " / " : "") + RgbText(s.DpiColor[i]);
        p.Field("DC", dc);
    }
    p.Field("DPIH", s.nDpiRowH);
    p.Field("modes", s.nModeCount);
    p.Field("buttons", s.nKeyCount);
    p.Field("KEYH", s.nKeyRowH);
    p.Field("KEYY", s.nKeyTop);
    // DR has one rate per mode and RATE has four; both are hex in text.
    p.FieldList("DR", s.DefRate, kModeCount, true);
    p.FieldList("RATE", s.Rates, 4, true);
    p.Field("nrRGB", s.nrRGB, Hex(s.nrRGB));
    p.Field("swRGB", s.swRGB, Hex(s.swRGB));
    if (p.IsJson()) {
        p.J().Key("Marks");
        p.J().Open('[', true);
        for (const Rect& r : s.Marks) {
            const int32_t v[4] = {r.left, r.top, r.right, r.bottom};
            p.J().Numbers(v, 4);
        }
        p.J().Close(']');
        // In JSON, Keys is the key whose value PrintKeyTable writes next.
        p.J().Key("Keys");
    } else {
        // Text leaves out all-zero marks. JSON lists every mark, so each index stays its position.
        for (int i = 0; i < kMarkCount; ++i)
            if (s.Marks[i] != Rect{}) p.FieldRect("Mark" + std::to_string(i + 1), s.Marks[i]);
        p.Text("  Keys:");
    }
    PrintKeyTable(p, s.Keys, s.nModeCount, s.nKeyCount, false);
    if (p.IsJson()) p.J().Close('}');
}

void PrintCatalogue(Printer& p, uint32_t sensorId) {
    const SensorDpiTable* e = FindSensorDpiTable(sensorId);
    p.Section("catalogue", "DPI catalogue of the current sensor");
    p.Field("Sensor", sensorId, Hex(sensorId, 4));
    p.FieldBool("known", e != nullptr);
    // An unknown sensor prints only Sensor and known: false.
    if (e) {
        p.Field("count", e->nCount);
        p.FieldList("dpi", e->Dpi, int(e->nCount));
        p.FieldList("hardware_codes", e->HwCode, int(e->nCount));
        p.FieldList("lock_codes", e->LockCode, int(e->nCount));
    }
    p.EndSection();
}

void Usage(std::FILE* out) {
    std::fprintf(out,
                 "usage: vorlactl config [--app-dir DIR] [--json]\n\n"
                 "Loads the product folder DIR (default: the folder of vorlactl) as the program's\n"
                 "start-up does and prints the effective configuration and every message box\n"
                 "start-up would show, in order.\n\n"
                 "exit status: 0 usable, 1 the configuration fails as at start-up, 2 usage error\n");
}

int RunConfig(const std::vector<std::string>& args) {
    Options options;
    const bool parsed = options.Parse(args, {kHelpOptions, {{"--app-dir", true}, {"--json"}}});
    // --help wins over other arguments as long as they parse.
    if (parsed && options.Help()) {
        Usage(stdout);
        return 0;
    }
    if (!parsed || !options.Positional().empty()) {
        std::fprintf(stderr, "vorlactl config: %s\n",
                     parsed ? ("unexpected argument '" + options.Positional()[0] + "'").c_str() : options.Error().c_str());
        Usage(stderr);
        return 2;
    }
    const bool json = options.Has("--json");
    // Defaults to vorlactl's own folder. An empty result is a usage error.
    std::string dir = options.Value("--app-dir", ExecutableFolder());
    if (dir.empty()) {
        Usage(stderr);
        return 2;
    }
    // File names are appended directly to dir below, so it must end in a slash.
    if (dir.back() != '/') dir += '/';

    RecordingDialogs dialogs;
    // Boxes are recorded instead of shown only while the product loads; the dialogs are reset
    // right after.
    SetDialogs(&dialogs);
    const bool ok = LoadProduct(dir);
    SetDialogs(nullptr);

    Printer p(json);
    // In JSON, everything below goes into one object opened here and closed at the end.
    if (json) p.J().Open('{');
    else p.Text("Product folder " + dir + ": " + (ok ? "configuration usable" : "configuration FAILED"));
    if (json) {
        p.J().Key("app_dir");
        p.J().String(dir);
        p.J().Key("ok");
        p.J().Bool(ok);
    }
    if (!ok) p.Field("failure", ProductFailure());
    p.FieldBool("cfg_ini_found", PathExists(dir + kConfigFileName));
    p.FieldBool("text_xml_found", PathExists(dir + kTextFileName));
    // Files that exist but cannot be read count as missing.
    if (json) {
        p.J().Key("cannot_read");
        p.J().Open('[', true);
        for (const std::string& problem : ProductReadProblems()) p.J().String(problem);
        p.J().Close(']');
    } else {
        for (const std::string& problem : ProductReadProblems()) p.Text("  " + problem);
    }

    // Message boxes, in the order start-up would show them.
    const std::vector<RecordedBox> boxes = dialogs.Boxes();
    if (json) {
        p.J().Key("messages");
        p.J().Open('[');
        for (const RecordedBox& b : boxes) {
            p.J().Open('{', true);
            p.J().Key("caption");
            p.J().String(b.caption);
            p.J().Key("text");
            p.J().String(b.text);
            p.J().Close('}');
        }
        p.J().Close(']');
    } else {
        p.Text("\n[messages] " + std::to_string(boxes.size()));
        for (const RecordedBox& b : boxes) p.Text("  " + b.caption + ": " + b.text);
    }

    // Sensor values no mouse can have (start-up takes them as they are).
    std::vector<std::string> warnings;
    // Checks run only on a usable configuration. Slots with id 0 are empty and skipped, as in the
    // sensor list below.
    if (ok)
        for (int n = 1; n <= kSensorSlots; ++n)
            if (SensorSlot(n).dwSensorID != 0)
                for (const std::string& w : CheckSensorValues(n, SensorSlot(n))) warnings.push_back(w);
    if (ok)
        for (const std::string& w : CheckExtendedKeys()) warnings.push_back(w);
    if (json) {
        p.J().Key("warnings");
        p.J().Open('[', true);
        for (const std::string& w : warnings) p.J().String(w);
        p.J().Close(']');
    } else {
        p.Text("\n[warnings] " + std::to_string(warnings.size()));
        for (const std::string& w : warnings) p.Text("  " + w);
    }

    // Texts the product leaves empty.
    std::vector<std::string> empty;
    for (const std::string& key : TextKeys())
        if (Text(key).empty()) empty.push_back(key);
    if (json) {
        p.J().Key("texts_empty");
        p.J().Open('[', true);
        for (const std::string& k : empty) p.J().String(k);
        p.J().Close(']');
    } else {
        std::string s;
        for (const std::string& k : empty) s += " " + k;
        // Shows how many keys of TextKeys have a text, then names the empty ones, if any.
        p.Text("\n[texts] " + std::to_string(TextKeys().size() - empty.size()) + " of " +
               std::to_string(TextKeys().size()) + " keys have a text" + (empty.empty() ? "" : "; empty:" + s));
    }

    AppConfig& c = Config();
    p.Section("OPT", "OPT");
    OptPrinter opt(p);
    VisitOptKeys(opt, c);
    // FW15 is printed after the visited OPT keys, added separately.
    p.FieldBool("FW15", c.FW15);
    p.EndSection();

    p.Section("derived", "derived");
    p.Field("Title", c.Title);
    // Without a usable configuration, an empty string is printed instead of asking for the data
    // folder.
    p.Field("DataFolder", ok ? DataFolderPath() : std::string());
    // An empty tc_mutex text falls back to kDefaultMutexName.
    p.Field("mutex", Text("tc_mutex").empty() ? kDefaultMutexName : Text("tc_mutex"));
    if (ok) {
        const MacroLimits m = CurrentMacroLimits();
        p.Field("macro_min_delay", m.minDelay);
        p.Field("macro_max_delay", m.maxDelay);
        p.Field("macro_buffer_size", m.bufferSize);
        p.Field("macro_buffer_count", m.bufferCount);
        p.Field("macro_max_loop_count", m.maxLoopCount);
        p.Field("macro_shown_events", m.shownEvents);
        p.Field("macro_stored_events", m.storedEvents);
    }
    p.EndSection();

    if (json) {
        p.J().Key("sensors");
        p.J().Open('[');
    }
    for (int n = 1; n <= kSensorSlots; ++n)
        if (SensorSlot(n).dwSensorID != 0) PrintSensor(p, n, SensorSlot(n));
    if (json) p.J().Close(']');

    const SensorCfg* cur = pSensorCfg();
    // Prints 0 and "none" when no sensor is current; the catalogue and the default buttons follow
    // only when one is.
    p.Field("current_sensor", cur ? cur->dwSensorID : 0, cur ? Hex(cur->dwSensorID, 4) : "none");
    if (cur) {
        PrintCatalogue(p, cur->dwSensorID);
        if (json) p.J().Key("default_buttons");
        else p.Text("\n[default buttons with label rectangles]");
        // Bounded by the current sensor's modes and buttons, and printed with label rectangles,
        // unlike the tables of each sensor.
        PrintKeyTable(p, DefaultKeyTable(), cur->nModeCount, cur->nKeyCount, true);
    }
    if (json) p.J().Close('}');

    std::fputs(p.Output().c_str(), stdout);
    // Every section is printed even when loading failed; only the exit status tells the two apart.
    return ok ? 0 : 1;
}

// Registered during static initialisation under the verb "config".
const CommandRegistrar kRegister("config", "check a product folder: effective configuration and start-up messages",
                                 RunConfig);

} // namespace

} // namespace vorla::cli
