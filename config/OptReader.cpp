/*
 * Reads section OPT of cfg.ini into AppConfig. ReadOptSection resets the record and walks
 * VisitOptKeys with an OptReader, whose visitor methods fetch each key through IniFile, convert it
 * with the list parsers or the rect, point and colour readers below, and run the key's hook right
 * after its field is set. Hooks and some arguments use fields set earlier in the walk (FW15 from
 * FW, then GunValue read only when FW15 is set), so the key order matters. A bad value raises a
 * system box, and reading goes on with the default or the partial value.
 */
#include "config/OptReader.h"

#include "app/Log.h"
#include "config/NumberList.h"
#include "config/OptKeys.h"
#include "platform/UserDialogs.h"

#include <algorithm>
#include <cstring>

namespace vorla {

namespace {

// These are the bufferChars of GetString, which returns one character less: a rect or point value
// is cut to 49 characters.
constexpr size_t kRectBuffer = 50;
constexpr size_t kColourBuffer = 260;
constexpr size_t kListBuffer = 260;
constexpr size_t kSnipMenuBuffer = 50;

void ErrorBox(const std::string& text) { Dialogs().SystemBox(text, "Error"); }

const Colour kDefaultGunColors[kGunColorCount] = {
    Rgb(255, 0, 0), Rgb(0, 0, 255), Rgb(0, 255, 0), Rgb(0, 255, 255), Rgb(255, 0, 255), Rgb(255, 255, 0), Rgb(255, 255, 255),
};

const uint8_t kDefaultGunValue[kGunValueBytes] = {
    13, 40, 10, 11, 45, 10, 11, 41, 10, 11, 0, 10, 12, 44, 10, 12, 0, 10, 8, 0, 8,
};

// Reads every key into the record, in the order of VisitOptKeys.
class OptReader {
public:
    OptReader(const IniFile& ini, AppConfig& config) : m_ini(ini), m_config(config) {}

    void Int(const char* name, int32_t& field, int def, OptHook hook) {
        field = m_ini.GetInt(kOptSection, name, def);
        Run(hook);
    }
    template <class T>
    void Int16(const char* name, T& field, int def) {
        static_assert(sizeof(T) == 2, "16-bit field");
        // The cast keeps the low 16 bits of the integer read.
        field = T(m_ini.GetInt(kOptSection, name, def));
    }
    void Int8(const char* name, uint8_t& field, int def) { field = uint8_t(m_ini.GetInt(kOptSection, name, def)); }
    void String(const char* name, std::string& field, OptHook hook) {
        // One more than kStringKeyChars, so kStringKeyChars characters can come back.
        field = m_ini.GetString(kOptSection, name, "", kStringKeyChars + 1);
        Run(hook);
    }
    void Colour(const char* name, vorla::Colour& field, vorla::Colour def) { field = ReadColour(m_ini, name, def); }
    void Rect(const char* name, vorla::Rect& field, const vorla::Rect& def) {
        // The default goes in first because ReadRect leaves `out` untouched when the key is
        // missing or malformed.
        field = def;
        ReadRect(m_ini, name, field);
    }
    void SizeRect(const char* name, vorla::Rect& field, const vorla::Rect& def) {
        field = def;
        // Only a value actually read holds width and height; the default is already stored as
        // edges. "10,20,100,50" becomes {10, 20, 110, 70}.
        if (ReadRect(m_ini, name, field)) {
            field.right += field.left;
            field.bottom += field.top;
        }
    }
    void Point(const char* name, vorla::Point& field, const vorla::Point& def) {
        ReadPoint(m_ini, name, def.x, def.y, field);
    }
    void Psd(const char* name, uint8_t (&field)[kPsdBytes]) {
        std::memset(field, 0, sizeof(field));
        const std::string text = m_ini.GetString(kOptSection, name, "", kListBuffer);
        if (text.empty()) return;
        // A 32-place buffer lets a list longer than six be counted and rejected rather than cut to
        // six; on any count but six the field stays all zero.
        uint8_t bytes[32] = {};
        if (ParseByteList(text, 16, bytes, 32) == kPsdBytes)
            std::memcpy(field, bytes, sizeof(field));
        else
            ErrorBox("Psd value error");
    }
    void SnipMenu(const char* name, uint8_t (&field)[kSnipMenuBytes]) {
        std::memset(field, 0, sizeof(field));
        ParseByteList(m_ini.GetString(kOptSection, name, "", kSnipMenuBuffer), 10, field, kSnipMenuBytes);
        // A missing value leaves the field zero, so the check only fires for a list whose second
        // byte is over 15.
        if (field[1] > 15) ErrorBox("Dpi lock menus > 15");
    }
    void GunColor(const char* name, vorla::Colour (&field)[kGunColorCount], int32_t& count) {
        uint8_t bytes[30] = {};
        const int n = ParseByteList(m_ini.GetString(kOptSection, name, "", kListBuffer), 10, bytes, 30);
        vorla::Colour colours[kGunColorCount] = {};
        int found = 0;
        // Bytes are taken in threes and a trailing incomplete triple is ignored: seven bytes give
        // at most two colours.
        for (int i = 0; i + 3 <= n && found < kGunColorCount; i += 3) {
            const vorla::Colour c = Rgb(bytes[i], bytes[i + 1], bytes[i + 2]);
            if (c == 0) break; // 0,0,0 ends the list
            colours[found++] = c;
        }
        // With no colour read, all seven defaults are used; otherwise the places after the last
        // colour read stay 0 and `count` says how many are real.
        if (found < 1) {
            std::copy(std::begin(kDefaultGunColors), std::end(kDefaultGunColors), field);
            count = kGunColorCount;
        } else {
            std::copy(std::begin(colours), std::end(colours), field);
            count = found;
        }
    }
    void GunValue(const char* name, uint8_t (&field)[kGunValueBytes], bool read) {
        std::memset(field, 0, sizeof(field));
        // `read` is FW15, set by the FW hook earlier in the walk.
        if (!read) return; // only the firmware family with gun presets has them
        std::copy(std::begin(kDefaultGunValue), std::end(kDefaultGunValue), field);
        const std::string text = m_ini.GetString(kOptSection, name, "", kListBuffer);
        if (text.empty()) return;
        uint8_t bytes[32] = {};
        const int n = ParseByteList(text, 10, bytes, 32);
        // Up to 21 values overwrite the defaults from the front; with fewer, the later places keep
        // their defaults, and any count but 21 raises the box.
        std::copy(bytes, bytes + std::min(n, kGunValueBytes), field);
        if (n != kGunValueBytes) ErrorBox("GunValue number!=21");
    }

private:
    // Keys without a hook pass null, which is skipped.
    void Run(OptHook hook) {
        if (hook) hook(m_config);
    }
    const IniFile& m_ini;
    AppConfig& m_config;
};

} // namespace

void OptAfterDebug(AppConfig& c) { LogStart(c.Debug); }

void OptAfterFW(AppConfig& c) { c.FW15 = c.FW == 15; }

void OptAfterMacProtocol(AppConfig& c) {
    if (c.MacProtocol != 1 && c.MacProtocol != 2) ErrorBox("Macro Protocol is unknown");
}

void OptAfterAppdir(AppConfig& c) {
    if (c.appdir.empty()) ErrorBox("APPDATA=NULL");
    else if (!IsDataFolderName(c.appdir)) ErrorBox("APPDATA is not one folder name: " + c.appdir);
}

bool IsDataFolderName(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return false;
    for (unsigned char ch : name)
        if (ch == '/' || ch == '\\' || ch < 0x20 || ch == 0x7F) return false;
    return true;
}

void ReadOptSection(const IniFile& ini, AppConfig& c) {
    // The reset gives every field the walk leaves unset its AppConfig default.
    c = AppConfig{};
    OptReader reader(ini, c);
    VisitOptKeys(reader, c);
}

bool ReadRect(const IniFile& ini, const char* key, Rect& out) {
    const std::string text = ini.GetString(kOptSection, key, "", kRectBuffer);
    if (text.empty()) return false;
    uint32_t v[4] = {};
    // Exactly four numbers are needed; "1,2,3" or a malformed piece shows the box. A negative
    // number read as unsigned casts back: "-5" becomes 0xFFFFFFFB and then -5.
    if (ParseNumberList(text, 10, v, 4) != 4) {
        ErrorBox("Wrong rect num");
        return false;
    }
    out = Rect{int32_t(v[0]), int32_t(v[1]), int32_t(v[2]), int32_t(v[3])};
    return true;
}

bool ReadPoint(const IniFile& ini, const char* key, int defX, int defY, Point& out) {
    // The defaults are stored first, so every failure path leaves them in `out`.
    out = Point{defX, defY};
    const std::string text = ini.GetString(kOptSection, key, "", kRectBuffer);
    if (text.empty()) return false;
    uint32_t v[2] = {};
    if (ParseNumberList(text, 10, v, 2) != 2) {
        ErrorBox("Wrong POINT num");
        return false;
    }
    out = Point{int32_t(v[0]), int32_t(v[1])};
    return true;
}

Colour ReadColour(const IniFile& ini, const char* key, Colour fallback) {
    const std::string text = ini.GetString(kOptSection, key, "", kColourBuffer);
    if (text.empty()) return fallback;
    uint8_t rgb[3] = {0, 0, 0};
    // The count is not checked: a short list or a malformed piece leaves the missing bytes 0, so
    // "255,128" gives Rgb(255, 128, 0).
    ParseByteList(text, 10, rgb, 3);
    return Rgb(rgb[0], rgb[1], rgb[2]);
}

} // namespace vorla
