/*
 * Reads the SENSOR_n sections of cfg.ini into a fixed array of sensor slots and keeps track of the
 * slot of the sensor in use. ReadSensorSections clears the slots, reads each section in turn
 * (rates, DPI levels, colours, key tables, marks), overriding that sensor's catalogue entry in
 * place, stops at the first section with an unusable mode or key count, and then picks the current
 * slot from Config().Sensor. Config() must already hold section OPT, and the catalogue must be
 * built first, or every override finds no entry.
 */
#include "config/SensorCfg.h"

#include "app/Log.h"
#include "config/AppConfig.h"
#include "config/DefaultEntries.h"
#include "config/DefaultKeyTable.h"
#include "config/NumberList.h"
#include "config/SensorChips.h"
#include "platform/UserDialogs.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace vorla {

namespace {

constexpr size_t kDpiSetBuffer = 780;
constexpr size_t kCodeListBuffer = 520;
constexpr size_t kListBuffer = 260;
constexpr size_t kMarkBuffer = 50;

SensorCfg g_slots[kSensorSlots];
// Null until a read or set_cur_sensor finds a slot for the sensor.
SensorCfg* g_current = nullptr;
// The reason the last reading stopped; empty after a clear.
std::string g_failure;

void Warning(const std::string& text) { Dialogs().SystemBox(text, "Warning"); }
void Error(const std::string& text) { Dialogs().SystemBox(text, "Error"); }

std::string WrongDpiText(uint32_t dpi) {
    char buf[64];
    std::snprintf(buf, sizeof(buf), "Wrong default dpi value: %d", int32_t(dpi));
    return buf;
}

// A code list (DPIHW or DPILK) replacing one code column of the catalogue entry.
void OverrideCodes(const IniFile& ini, const std::string& section, const char* key, bool dpiSetGiven,
                   SensorDpiTable& entry, uint8_t* codes, const char* mismatch) {
    const std::string text = ini.GetString(section, key, "", kCodeListBuffer);
    if (!text.empty()) {
        uint32_t values[kMaxDpiValues] = {};
        // Values past 200 are dropped; the column is cleared first so positions after the last
        // code read are 0.
        const int n = ParseNumberList(text, 10, values, kMaxDpiValues);
        std::memset(codes, 0, kMaxDpiValues);
        for (int i = 0; i < n; ++i) codes[i] = uint8_t(values[i]);
        // Compared with the entry's count, which DPISET may just have changed.
        if (uint32_t(n) != entry.nCount) Warning(mismatch);
    } else if (dpiSetGiven) {
        // New DPI values without a code list get codes 1 to nCount; with neither DPISET nor a
        // list, the built-in codes stay.
        for (uint32_t p = 0; p < entry.nCount; ++p) codes[p] = uint8_t(p + 1);
    }
}

void OverrideCatalogue(const IniFile& ini, const std::string& section, uint32_t id) {
    SensorDpiTable* entry = FindSensorDpiTable(id);
    if (!entry) {
        Warning("Can't find sensor");
        return;
    }
    const std::string dpiSet = ini.GetString(section, "DPISET", "", kDpiSetBuffer);
    const bool given = !dpiSet.empty();
    if (given) {
        uint32_t values[kMaxDpiValues] = {};
        const int n = ParseNumberList(dpiSet, 10, values, kMaxDpiValues);
        std::memset(entry->Dpi, 0, sizeof(entry->Dpi));
        // The list replaces the values even when unsorted; a DPISET whose first piece is malformed
        // leaves the entry with no values.
        std::copy(values, values + n, entry->Dpi);
        entry->nCount = uint32_t(n);
        if (!std::is_sorted(values, values + n)) {
            // The DPI sliders step through the list in order; say so instead of
            // letting them jump.
            LogPrint("%s: DPISET is not in ascending order", section.c_str());
            Warning("DPISET is not in ascending order.");
        }
    }
    OverrideCodes(ini, section, "DPIHW", given, *entry, entry->HwCode, "DPISET Num != DPIHW Num");
    // The DPI-lock codes are read only when the snip menu's first byte is set.
    if (Config().SnipMenu[0] != 0)
        OverrideCodes(ini, section, "DPILK", given, *entry, entry->LockCode, "DPISET Num != DPILK Num");
}

void ReadLevels(const IniFile& ini, const std::string& section, SensorCfg& s) {
    uint32_t values[kDpiLevels] = {};
    const int n = ParseNumberList(ini.GetString(section, "DPI", "", kListBuffer), 10, values, kDpiLevels);
    // The levels are taken only when their count equals DM; otherwise the chip's defaults are
    // used, and with none the levels stay 0 from the slot reset.
    if (n == s.nLevelCount) {
        std::copy(values, values + n, s.Dpi);
    } else {
        if (n >= 1) Warning("DPI != DM.");
        if (const uint32_t* defaults = DefaultDpiLevels(s.dwSensorID)) std::copy(defaults, defaults + kDpiLevels, s.Dpi);
    }
    const SensorDpiTable* entry = FindSensorDpiTable(s.dwSensorID);
    for (int i = 0; i < s.nLevelCount; ++i) {
        // Every level, defaults included, is checked against the catalogue values, which DPISET
        // may have replaced.
        const bool known = entry && std::find(entry->Dpi, entry->Dpi + entry->nCount, s.Dpi[i]) != entry->Dpi + entry->nCount;
        if (!known) Warning(WrongDpiText(s.Dpi[i]));
    }
}

void ReadColours(const IniFile& ini, const std::string& section, SensorCfg& s) {
    std::copy(DefaultDpiColors(), DefaultDpiColors() + kDpiLevels, s.DpiColor);
    uint8_t bytes[3 * kDpiLevels] = {};
    const int n = ParseByteList(ini.GetString(section, "DC", "", kListBuffer), 10, bytes, 3 * kDpiLevels);
    // Exactly three bytes per level are needed; otherwise the default colours stay, with a warning
    // only when something was parsed.
    if (n == 3 * s.nLevelCount) {
        for (int i = 0; i < s.nLevelCount; ++i) s.DpiColor[i] = Rgb(bytes[3 * i], bytes[3 * i + 1], bytes[3 * i + 2]);
    } else if (n >= 1) {
        Warning("DC != DM.");
    }
}

void ReadMarks(const IniFile& ini, const std::string& section, SensorCfg& s) {
    for (int k = 1; k <= kMarkCount; ++k) {
        const std::string text = ini.GetString(section, "Mark" + std::to_string(k), "", kMarkBuffer);
        // A malformed mark only shows an error and the next one is still read. "10,20,30,40" gives
        // {10, 20, 40, 60}.
        if (text.empty()) break; // the first missing mark ends the list
        uint32_t v[4] = {};
        if (ParseNumberList(text, 10, v, 4) != 4) {
            Error("Mark value error");
            continue;
        }
        const int32_t x = int32_t(v[0]), y = int32_t(v[1]);
        s.Marks[k - 1] = Rect{x, y, x + int32_t(v[2]), y + int32_t(v[3])};
    }
}

// One SENSOR_n section into slot n. False when the whole reading must stop.
bool ReadSection(const IniFile& ini, int n) {
    const std::string section = "SENSOR_" + std::to_string(n);
    const uint32_t id = uint32_t(ini.GetInt(section, "Sensor", 0));
    // A section without a sensor leaves its slot cleared, and reading goes on with the next
    // section.
    if (id == 0) return true;

    // A repeated sensor is warned about but still stored; FindSensorCfg returns the first slot
    // holding it.
    for (const SensorCfg& other : g_slots)
        if (other.dwSensorID == id) Warning("has a same sensor");
    SensorCfg& s = g_slots[n - 1];
    s = SensorCfg{};
    s.dwSensorID = id;

    s.Rates[0] = uint32_t(ini.GetInt(section, "RATE1", 293));
    s.Rates[1] = uint32_t(ini.GetInt(section, "RATE2", 592));
    s.Rates[2] = uint32_t(ini.GetInt(section, "RATE3", 1280));
    s.Rates[3] = uint32_t(ini.GetInt(section, "RATE4", 4096));
    s.DefRate[0] = uint32_t(ini.GetInt(section, "DR", 1280));
    // DR_2 and DR_3 default to the DR value just read.
    s.DefRate[1] = uint32_t(ini.GetInt(section, "DR_2", int(s.DefRate[0])));
    s.DefRate[2] = uint32_t(ini.GetInt(section, "DR_3", int(s.DefRate[0])));
    s.nrRGB = uint32_t(ini.GetInt(section, "nrRGB", 0x20201));
    s.swRGB = uint32_t(ini.GetInt(section, "swRGB", 0x20000));
    const int dm = ini.GetInt(section, "DM", 6);
    // DM 0 gives 1 level and DM 12 gives 8.
    s.nLevelCount = std::clamp(dm, 1, kDpiLevels);
    if (s.nLevelCount != dm) {
        // Eight level places exist; more (or none) cannot be kept.
        LogPrint("%s: DM=%d is not 1..8, using %d", section.c_str(), dm, s.nLevelCount);
        Warning("DM is not 1 to 8.");
    }
    s.nDpiRowH = ini.GetInt(section, "DPIH", 68);
    s.nDefLevel = ini.GetInt(section, "DEFLEVEL", 0);

    // The catalogue is overridden before the levels are checked against it.
    OverrideCatalogue(ini, section, id);
    ReadLevels(ini, section, s);
    ReadColours(ini, section, s);

    s.nKeyRowH = ini.GetInt(section, "KEYH", 13);
    s.nKeyTop = ini.GetInt(section, "KEYY", 116);

    const int mdnum = ini.GetInt(section, "MDNUM", 9);
    if (mdnum != 3 && mdnum != 6 && mdnum != 9) {
        g_failure = section + ": MDNUM " + std::to_string(mdnum) + " is not 3, 6 or 9";
        return false;
    }
    // MDNUM 3, 6 or 9 gives 1, 2 or 3 modes.
    s.nModeCount = mdnum / 3;

    const int km = ini.GetInt(section, "KM", 20);
    if (km % 2 != 0 || km / 2 < 1 || km / 2 > kKeyCount) {
        g_failure = section + ": KM " + std::to_string(km) + " is not an even number from 2 to 20";
        return false;
    }
    s.nKeyCount = km / 2;

    KeyAssign scratch[kKeyCount] = {};
    for (int mode = 1; mode <= kModeCount; ++mode) {
        // A mode with entries takes all kKeyCount places; mode 1 with none keeps the reset keys,
        // and a later mode with none copies mode 1's keys.
        const int read = ReadDefaultEntries(ini, section, mode, scratch);
        if (read >= 1) {
            std::copy(scratch, scratch + kKeyCount, s.Keys[mode - 1]);
            if (read < s.nKeyCount) Error("Key num to small");
        } else if (mode > 1) {
            std::copy(s.Keys[0], s.Keys[0] + kKeyCount, s.Keys[mode - 1]);
        }
    }

    ReadMarks(ini, section, s);
    return true;
}

} // namespace

// An out-of-range number gives the nearest slot: 0 gives slot 1.
SensorCfg& SensorSlot(int n) { return g_slots[std::clamp(n, 1, kSensorSlots) - 1]; }

void ClearSensorSlots() {
    for (SensorCfg& s : g_slots) s = SensorCfg{};
    g_current = nullptr;
    g_failure.clear();
}

bool ReadSensorSections(const IniFile& ini) {
    ClearSensorSlots();
    for (int n = 1; n <= kSensorSlots; ++n) {
        // The first failure stops reading; later slots stay cleared and the reason is logged.
        if (!ReadSection(ini, n)) {
            LogPrint("%s", g_failure.c_str());
            return false;
        }
    }
    // Without a slot for the configured sensor the read counts as failed, although all slots were
    // read.
    g_current = FindSensorCfg(uint32_t(Config().Sensor));
    if (!g_current) {
        char buf[80];
        std::snprintf(buf, sizeof(buf), "no definition among SENSOR_1..10 for Sensor 0x%04x", unsigned(Config().Sensor));
        g_failure = buf;
        Warning("pSensorCfg is null");
        return false;
    }
    return true;
}

const std::string& SensorReadFailure() { return g_failure; }

SensorCfg* pSensorCfg() { return g_current; }

SensorCfg* FindSensorCfg(uint32_t sensorId) {
    if (sensorId == 0) return nullptr;
    // Only the first kSearchedSensorSlots slots are searched.
    for (int i = 0; i < kSearchedSensorSlots; ++i)
        if (g_slots[i].dwSensorID == sensorId) return &g_slots[i];
    return nullptr;
}

uint32_t GetSenosr(int code) {
    uint32_t id = 0;
    // The last chip with a matching report code wins; code 0 gives 0.
    for (const SensorChip& chip : SensorChips())
        if (code != 0 && chip.reportCode == code) id = chip.id;
    LogPrint("GetSenosr: nSensor=0x%x, nValue=%d", id, code);
    return id;
}

void set_cur_sensor(uint32_t sensorId) {
    // Config().Sensor changes and the default key table is rebuilt even when no slot holds the
    // sensor.
    Config().Sensor = int32_t(sensorId);
    g_current = FindSensorCfg(sensorId);
    // New and reset profiles take their buttons from the sensor now current.
    BuildDefaultKeyTable();
    if (!g_current) {
        char text[64];
        std::snprintf(text, sizeof(text), "set_cur_sensor:  pSensorCfg=null for 0x%04x", sensorId);
        Dialogs().SystemBox(text, "Error");
    }
}

} // namespace vorla
