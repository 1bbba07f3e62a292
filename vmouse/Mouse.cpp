/*
 * Simulates the mouse's settings as three byte blocks, general (report 4), key matrix (report 6)
 * and mode (report 8), which PowerOn fills with factory values. SetFeature and GetFeature move
 * whole blocks through their reports once Transfer has played the configured faults. Writing one
 * block updates the copies of mode, level position and report rate kept in the others. Press looks
 * up a button's word for the current mode and carries out DPI, mode and report-rate actions as
 * report 7 events.
 */
#include "vmouse/Mouse.h"

#include <cerrno>
#include <cstdio>

namespace vmouse {

namespace {

// Six bytes written into the general block at 147-152 and into the key matrix at 1145-1150;
// SetFirmware keeps the general copy across its power-on.
constexpr uint8_t kIdentity[6] = {0x5A, 0xC3, 0x1E, 0x77, 0x09, 0xB4};
// Levels the mouse leaves the factory with: hardware codes of 750, 1000,
// 1500, 2000, 2500, 3000 (enabled) and 3500, 4000 (disabled) on its sensor.
constexpr uint8_t kLevelCodes[8] = {0x02, 0x03, 0x05, 0x07, 0x08, 0x09, 0x80 | 0x0A, 0x80 | 0x0B};
constexpr uint8_t kLevelColours[8][3] = {{255, 0, 0},   {0, 0, 255},   {0, 255, 0},   {128, 0, 255},
                                          {250, 198, 3}, {250, 3, 106}, {255, 0, 255}, {0, 255, 255}};
constexpr uint8_t kGunColours[7][3] = {{255, 64, 0}, {0, 200, 80}, {40, 40, 255}, {255, 255, 0},
                                        {255, 0, 160}, {0, 255, 255}, {255, 255, 255}};

// Factory words of buttons 1-10: left, right, middle, forward, back,
// DPI up, DPI down, DPI cycle, mode switch, report-rate switch.
constexpr uint32_t kFactoryWords[10] = {0xF010, 0xF110, 0xF210, 0xF410, 0xF310,
                                        0x2040, 0x4040, 0x0040, 0x0650, 0x0450};

// Report-rate code clamped to 1-4; any other value, such as 0 or 7, counts as 4.
uint8_t Rate(int code) { return uint8_t(code < 1 || code > 4 ? 4 : code); }

const char* RateText(int code) {
    switch (code) {
    case 1: return "125";
    case 2: return "250";
    case 3: return "500";
    case 4: return "1000";
    default: return "?";
    }
}

// Descriptor pieces: one vendor collection with one report.
void VendorCollection(std::vector<uint8_t>& d, uint8_t usage, uint8_t reportId, bool input, size_t count) {
    // Report Count uses the two-byte item 0x96, low byte first, so a count of 300 becomes 0x2C,
    // 0x01; an input report gets Input (0x81), any other gets Feature (0xB1).
    const uint8_t c[] = {
        0x06, 0x00, 0xFF,           // Usage Page (vendor 0xFF00)
        0x09, usage,                // Usage
        0xA1, 0x01,                 // Collection (Application)
        0x85, reportId,             //   Report ID
        0x15, 0x00,                 //   Logical Minimum (0)
        0x26, 0xFF, 0x00,           //   Logical Maximum (255)
        0x75, 0x08,                 //   Report Size (8)
        0x96, uint8_t(count), uint8_t(count >> 8), //   Report Count (2 bytes)
        0x09, usage,                //   Usage
        uint8_t(input ? 0x81 : 0xB1), 0x02, //   Input / Feature (Data, Var, Abs)
        0xC0,                       // End Collection
    };
    d.insert(d.end(), std::begin(c), std::end(c));
}

} // namespace

const char* IfaceName(Iface iface) {
    switch (iface) {
    case Iface::Pointer: return "pointer";
    case Iface::Matrix: return "matrix";
    case Iface::General: return "general";
    case Iface::Mode: return "mode";
    case Iface::Event: return "event";
    }
    return "?";
}

// Two lowercase hex digits per byte with no separator, so {0x0A, 0xFF} gives "0aff"; a zero count
// gives an empty string.
std::string Hex(const uint8_t* bytes, size_t count) {
    std::string out;
    char buf[4];
    for (size_t i = 0; i < count; ++i) {
        std::snprintf(buf, sizeof(buf), "%02x", bytes[i]);
        out += buf;
    }
    return out;
}

Mouse::Mouse() { PowerOn(); }

void Mouse::PowerOn() {
    // The sensor code outlives a power-on once the general block reaches byte 71; with a shorter
    // block it starts as 2.
    const int sensorCode = general.size() > 71 ? SensorCode() : 2;
    general.assign(GeneralLength(), 0);
    // Bytes whose meaning the configuration program does not need still
    // carry something, as on the real firmware.
    for (size_t i = 0; i < general.size(); ++i) general[i] = uint8_t((i * 37 + 11) & 0xFF);
    const uint8_t head[7] = {0x02, 0x10, 0x24, 0x05, 0x18, 0x00, 0x01};
    for (int i = 0; i < 7; ++i) general[size_t(i)] = head[i];
    general[7] = 0x41; // 1000 reports per second
    // The layout SetLevelPosition writes: position in the high nibble, count of enabled levels in
    // the low one.
    general[70] = 0x26; // level 2 of 6 enabled
    // Sensor code in the high nibble; the low nibble 0 makes EnabledLevels read the slots with
    // stride 1.
    general[71] = uint8_t(sensorCode << 4);
    // All sixteen slots 73-88 start disabled (bit 7); the eight factory codes then fill 73-80, six
    // of them without bit 7, so EnabledLevels gives 6.
    for (int i = 73; i <= 88; ++i) general[size_t(i)] = 0x80;
    for (int i = 0; i < 8; ++i) general[size_t(73 + i)] = kLevelCodes[i];
    general[89] = 0x00;
    general[92] = 0x22; // breathing, RGB switch effect
    general[93] = 0x00;
    general[94] = 0x00;
    general[95] = 0x12;
    general[96] = 0x01;
    general[97] = 0x02;
    general[98] = 0x03;
    for (int i = 0; i < 8; ++i)
        for (int k = 0; k < 3; ++k) general[size_t(99 + 3 * i + k)] = kLevelColours[i][k];
    for (int i = 0; i < 6; ++i) general[size_t(147 + i)] = kIdentity[i];
    if (fw == 15) {
        general[153] = 0;
        for (int g = 0; g < 7; ++g)
            for (int k = 0; k < 3; ++k) general[size_t(154 + 3 * g + k)] = kGunColours[g][k];
    }

    // Byte 1024 mirrors the current mode, 1-3, which SetFeature and Press keep in step with
    // mode[0].
    matrix.fill(0);
    matrix[1024] = 1;
    // Three modes of ten buttons, one four-byte little-endian word each, from byte 1025, with the
    // button number in the low nibble: mode 2, button 6 sits at 1025 + 40 + 20 = 1085 and holds
    // 0x2046.
    for (int m = 0; m < 3; ++m)
        for (int b = 0; b < 10; ++b) {
            const uint32_t w = kFactoryWords[b] | uint32_t(b + 1);
            uint8_t* p = &matrix[size_t(1025 + 40 * m + 4 * b)];
            p[0] = uint8_t(w);
            p[1] = uint8_t(w >> 8);
            p[2] = uint8_t(w >> 16);
            p[3] = uint8_t(w >> 24);
        }
    for (int i = 0; i < 6; ++i) matrix[size_t(1145 + i)] = kIdentity[i];

    // Byte 0 is the current mode, bytes 1-3 the rate codes of modes 1-3 (1000, 250 and 1000 per
    // second here), byte 4 the level position, matching general byte 70.
    mode = {1, 4, 2, 4, 2, 3, 1, 0};
}

std::vector<Iface> Mouse::Interfaces() const {
    std::vector<Iface> out;
    for (Iface i : {Iface::Pointer, Iface::Matrix, Iface::General, Iface::Mode, Iface::Event})
        if (!faults.dropped.count(i)) out.push_back(i);
    return out;
}

// The report descriptors of the present interfaces, concatenated, with report IDs 1 (pointer), 6
// (matrix), 4 (general), 8 (mode) and 7 (event).
std::vector<uint8_t> Mouse::Descriptor() const {
    std::vector<uint8_t> d;
    for (Iface i : Interfaces()) {
        switch (i) {
        case Iface::Pointer: {
            const uint8_t c[] = {
                0x05, 0x01, // Usage Page (Generic Desktop)
                0x09, 0x02, // Usage (Mouse)
                0xA1, 0x01, // Collection (Application)
                0x85, 0x01, //   Report ID (1)
                0x09, 0x01, //   Usage (Pointer)
                0xA1, 0x00, //   Collection (Physical)
                0x05, 0x09, //     Usage Page (Buttons)
                0x19, 0x01, 0x29, 0x05, // Usage Minimum (1), Maximum (5)
                0x15, 0x00, 0x25, 0x01, // Logical Minimum (0), Maximum (1)
                0x75, 0x01, 0x95, 0x05, // Report Size (1), Count (5)
                0x81, 0x02,             // Input (Data, Var, Abs)
                0x75, 0x03, 0x95, 0x01, // Report Size (3), Count (1)
                0x81, 0x01,             // Input (Constant): padding
                0x05, 0x01,             // Usage Page (Generic Desktop)
                0x09, 0x30, 0x09, 0x31, // Usage (X), Usage (Y)
                0x16, 0x01, 0x80, 0x26, 0xFF, 0x7F, // Logical -32767..32767
                0x75, 0x10, 0x95, 0x02, // Report Size (16), Count (2)
                0x81, 0x06,             // Input (Data, Var, Rel)
                0x09, 0x38,             // Usage (Wheel)
                0x15, 0x81, 0x25, 0x7F, // Logical -127..127
                0x75, 0x08, 0x95, 0x01, // Report Size (8), Count (1)
                0x81, 0x06,             // Input (Data, Var, Rel)
                0xC0,                   //   End Collection
                0xC0,                   // End Collection
            };
            d.insert(d.end(), std::begin(c), std::end(c));
            break;
        }
        case Iface::Matrix: VendorCollection(d, 0x01, 6, false, kMatrixLength); break;
        case Iface::General: VendorCollection(d, 0x02, 4, false, GeneralLength()); break;
        case Iface::Mode: VendorCollection(d, 0x03, 8, false, kModeLength); break;
        case Iface::Event: VendorCollection(d, 0x04, 7, true, 4); break;
        }
    }
    return d;
}

// Returns 0 to let a transfer proceed, else its errno. With unplugAfter at n, n transfers pass and
// the next fails with ENODEV, flags the unplug and resets the fault to -1. While refuse is
// positive, each transfer fails with EPIPE and is counted in refused.
int Mouse::Transfer(bool* unplugNow) {
    // faults.delayMs is the server's part: it holds the transfer's reply back.
    if (faults.unplugAfter >= 0) {
        if (faults.unplugAfter == 0) {
            faults.unplugAfter = -1;
            if (unplugNow) *unplugNow = true;
            return ENODEV;
        }
        --faults.unplugAfter;
    }
    if (faults.refuse > 0) {
        --faults.refuse;
        ++refused;
        return EPIPE;
    }
    return 0;
}

int Mouse::SetFeature(Iface iface, const std::vector<uint8_t>& report, bool* unplugNow) {
    if (report.empty()) return EINVAL;
    // Faults are played before the report is checked, so a malformed report still uses up a
    // refusal or a step of the unplug count.
    if (int err = Transfer(unplugNow)) return err;
    const uint8_t id = report[0];
    const uint8_t* data = report.data() + 1;
    const size_t length = report.size() - 1;
    // report[0] is the report ID and the rest must be exactly one block; a general write sets
    // mode[4] from the new block's level position.
    if (iface == Iface::General && id == 4 && length == GeneralLength()) {
        general.assign(data, data + length);
        mode[4] = uint8_t(LevelPosition());
    } else if (iface == Iface::Matrix && id == 6 && length == kMatrixLength) {
        std::copy(data, data + length, matrix.begin());
        if (matrix[1024] >= 1 && matrix[1024] <= 3) mode[0] = matrix[1024];
    } else if (iface == Iface::Mode && id == 8 && length == kModeLength) {
        std::copy(data, data + length, mode.begin());
        // After a mode write, a level position of 1-15 goes into the high nibble of general byte
        // 70 and the current mode's rate code into byte 7's; {2, 4, 1, ...} puts mode 2's code 1
        // there.
        if (mode[0] < 1 || mode[0] > 3) mode[0] = 1;
        if (mode[4] >= 1 && mode[4] <= 15) general[70] = uint8_t((mode[4] << 4) | (general[70] & 0x0F));
        general[7] = uint8_t((Rate(mode[mode[0]]) << 4) | (general[7] & 0x0F));
    } else {
        return EINVAL; // wrong report id or length for this interface
    }
    ++featureSets;
    ++setsPerReport[id];
    return 0;
}

int Mouse::GetFeature(Iface iface, uint8_t id, size_t length, std::vector<uint8_t>& report, bool* unplugNow) {
    if (int err = Transfer(unplugNow)) return err;
    const uint8_t* data = nullptr;
    size_t size = 0;
    if (iface == Iface::General && id == 4) {
        data = general.data();
        size = general.size();
    } else if (iface == Iface::Mode && id == 8) {
        data = mode.data();
        size = mode.size();
    } else {
        return EINVAL; // the key matrix is written only
    }
    // The length counts the report ID too, so it must be one more than the block's size.
    if (length != size + 1) return EINVAL;
    report.assign(1, id);
    report.insert(report.end(), data, data + size);
    ++featureGets;
    return 0;
}

int Mouse::GetInput(Iface iface, uint8_t id, size_t length, std::vector<uint8_t>& report) {
    // Accepts only the five-byte report 7 of the event interface and answers with the current
    // state and button 0; no fault is played.
    if (iface != Iface::Event || id != 7 || length != 5) return EINVAL;
    report = EventReport(0).bytes;
    return 0;
}

int Mouse::EnabledLevels() const {
    // A nonzero low nibble in byte 71 spaces the eight slots two bytes apart (73, 75 ... 87); a
    // slot counts when its bit 7 is clear.
    const int stride = (general[71] & 0x0F) ? 2 : 1;
    int n = 0;
    for (int i = 0; i < 8; ++i)
        if (!(general[size_t(73 + stride * i)] & 0x80)) ++n;
    return n;
}

void Mouse::SetLevelPosition(int position) {
    // The position's low four bits go into the high nibble and the count is recomputed, so
    // position 3 with 6 levels gives 0x36; mode[4] keeps the full value.
    general[70] = uint8_t(((position & 0x0F) << 4) | (EnabledLevels() & 0x0F));
    mode[4] = uint8_t(position);
}

void Mouse::SetSensorCode(int code) { general[71] = uint8_t(((code & 0x0F) << 4) | (general[71] & 0x0F)); }

void Mouse::SetIdentity(const std::array<uint8_t, 6>& id) {
    for (int i = 0; i < 6; ++i) general[size_t(147 + i)] = id[size_t(i)];
}

void Mouse::SetFirmware(int family) {
    // Sensor code and identity are read before PowerOn overwrites the blocks and are put back
    // after; everything else returns to the new family's factory state.
    const int code = SensorCode();
    std::array<uint8_t, 6> id;
    for (int i = 0; i < 6; ++i) id[size_t(i)] = general[size_t(147 + i)];
    fw = family;
    PowerOn();
    SetSensorCode(code);
    SetIdentity(id);
}

InputReport Mouse::EventReport(int button) const {
    const int m = CurrentMode();
    // Byte 1 is the current mode's rate code or the mode number, as byte1IsRate selects; byte 2 is
    // the level position, byte 3 the button.
    const uint8_t b1 = byte1IsRate ? Rate(mode[size_t(m)]) : uint8_t(m);
    InputReport r{{7, b1, uint8_t(LevelPosition()), uint8_t(button), 0}};
    if (faults.garble) r.bytes = {7, uint8_t(r.bytes[1] ^ 0xA5), uint8_t(r.bytes[2] ^ 0x5A)};
    return r;
}

std::string Mouse::Press(int button, std::vector<InputReport>& events) {
    const int m = CurrentMode() >= 1 && CurrentMode() <= 3 ? CurrentMode() : 1;
    const uint8_t* p = &matrix[size_t(1025 + 40 * (m - 1) + 4 * (button - 1))];
    const uint32_t word = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
    // The low nibble, which holds the button number in the factory words, is ignored when the
    // action is chosen.
    const uint32_t w = word & ~0xFu;
    char line[160];
    const int count = EnabledLevels();
    int pos = LevelPosition();
    const char* what = nullptr;
    if (w == 0x2040 || w == 0x4040 || w == 0x0040) {
        if (count > 0) {
            // A position outside 1..count restarts at 1; up stops at count, down at 1, and cycle
            // wraps, so 6 of 6 goes to 1.
            if (pos < 1 || pos > count) pos = 1;
            else if (w == 0x2040) pos = pos < count ? pos + 1 : count;
            else if (w == 0x4040) pos = pos > 1 ? pos - 1 : 1;
            else pos = pos % count + 1;
            SetLevelPosition(pos);
        }
        what = w == 0x2040 ? "DPI up" : w == 0x4040 ? "DPI down" : "DPI cycle";
        std::snprintf(line, sizeof(line), "button %d: %s, level %d of %d", button, what, LevelPosition(), count);
    } else if (w == 0x0650) {
        // Modes run 1, 2, 3, 1; the matrix mirror and byte 7's rate follow the new mode.
        mode[0] = uint8_t(m % 3 + 1);
        matrix[1024] = mode[0];
        general[7] = uint8_t((Rate(mode[mode[0]]) << 4) | (general[7] & 0x0F));
        std::snprintf(line, sizeof(line), "button %d: mode switch, mode %d", button, mode[0]);
        what = "mode";
    } else if (w == 0x0450) {
        // Rate codes cycle 1, 2, 3, 4, 1 for the current mode only, so 1000 per second steps to
        // 125.
        const uint8_t r = uint8_t(Rate(mode[size_t(m)]) % 4 + 1);
        mode[size_t(m)] = r;
        general[7] = uint8_t((r << 4) | (general[7] & 0x0F));
        std::snprintf(line, sizeof(line), "button %d: report-rate switch, %s reports per second", button, RateText(r));
        what = "rate";
    } else {
        // Any other word, the factory mouse buttons included, gives only a line and no event.
        std::snprintf(line, sizeof(line), "button %d: pressed (word 0x%08x)", button, word);
    }
    if (what) events.push_back(EventReport(button));
    return line;
}

std::string Mouse::ShowText() const {
    std::string out;
    char buf[200];
    std::snprintf(buf, sizeof(buf),
                  "plugged: %s\nvid: 0x%04x  pid: 0x%04x  product: %s  firmware family: %d%s\n"
                  "mode: %d  level: %d of %d  sensor code: %d  report 7 byte 1: %s\n",
                  plugged ? "yes" : "no", vid, pid, product.c_str(), fw, faults.twins ? "  (two mice)" : "",
                  CurrentMode(), LevelPosition(), EnabledLevels(), SensorCode(), byte1IsRate ? "rate" : "mode");
    out += buf;
    std::snprintf(buf, sizeof(buf), "transfers: %u set, %u get, %u refused\n", featureSets, featureGets, refused);
    out += buf;
    auto dump = [&out](const char* title, const uint8_t* bytes, size_t n) {
        out += title;
        out += ":\n";
        for (size_t i = 0; i < n; i += 16) {
            char addr[32];
            std::snprintf(addr, sizeof(addr), "  %4zu ", i);
            out += addr;
            for (size_t k = i; k < n && k < i + 16; ++k) {
                char b[4];
                std::snprintf(b, sizeof(b), " %02x", bytes[k]);
                out += b;
            }
            out += "\n";
        }
    };
    dump("General block (report 4)", general.data(), general.size());
    dump("Key matrix block (report 6)", matrix.data(), matrix.size());
    dump("Mode report (report 8)", mode.data(), mode.size());
    return out;
}

std::string Mouse::ShowJson() const {
    std::string dropped;
    for (Iface i : faults.dropped) dropped += std::string(dropped.empty() ? "" : ",") + "\"" + IfaceName(i) + "\"";
    std::string productJson;
    // Quotes and backslashes get a backslash and characters below 0x20 are dropped, so the product
    // fits inside the JSON string.
    for (char c : product) {
        if (c == '"' || c == '\\') productJson += '\\';
        if (static_cast<unsigned char>(c) >= 0x20) productJson += c;
    }
    char buf[1024];
    std::snprintf(buf, sizeof(buf),
                  "{\"plugged\":%s,\"vid\":%u,\"pid\":%u,\"product\":\"%s\",\"fw\":%d,\"mode\":%d,\"level\":%d,"
                  "\"levels\":%d,\"sensorCode\":%d,\"byte1\":\"%s\",\"transfers\":{\"set\":%u,\"get\":%u,"
                  "\"refused\":%u},\"faults\":{\"refuse\":%d,\"delayMs\":%d,\"dropped\":[%s],\"garble\":%s,"
                  "\"twins\":%s,\"unplugAfter\":%d,\"silentAfter\":%d},",
                  plugged ? "true" : "false", vid, pid, productJson.c_str(), fw, CurrentMode(), LevelPosition(),
                  EnabledLevels(), SensorCode(), byte1IsRate ? "rate" : "mode", featureSets, featureGets, refused,
                  faults.refuse, faults.delayMs, dropped.c_str(), faults.garble ? "true" : "false",
                  faults.twins ? "true" : "false", faults.unplugAfter, faults.silentAfter);
    return std::string(buf) + "\"general\":\"" + Hex(general.data(), general.size()) + "\",\"matrix\":\"" +
           Hex(matrix.data(), matrix.size()) + "\",\"modeReport\":\"" + Hex(mode.data(), mode.size()) + "\"}";
}

} // namespace vmouse
