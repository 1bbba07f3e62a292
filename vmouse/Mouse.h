// The virtual mouse's firmware: its memory (General block, key matrix block,
// mode report), its report descriptor, its buttons and the faults it can be
// told to show. No sockets here; Server.cpp carries the packets.
#pragma once

#include <array>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace vmouse {

constexpr size_t kMatrixLength = 1151;
constexpr size_t kModeLength = 8;

// The top-level collections, in descriptor order.
enum class Iface { Pointer, Matrix, General, Mode, Event };
const char* IfaceName(Iface iface);

struct Faults {
    int refuse = 0;          // refuse the next N feature transfers
    int delayMs = 0;         // every feature transfer takes this long
    std::set<Iface> dropped; // interfaces missing from the descriptor
    bool garble = false;     // input reports come out short and scrambled
    bool twins = false;      // appears as two mice
    int unplugAfter = -1;    // unplug after N more feature transfers
    int silentAfter = -1;    // answer no feature transfer after N more
};

struct InputReport {
    std::vector<uint8_t> bytes; // id first
};

class Mouse {
public:
    Mouse();

    // Power-on content for the current firmware family and sensor code.
    void PowerOn();

    uint16_t vid = 0x3C5E;
    uint16_t pid = 0x2E41;
    std::string product = "Gaming Mouse";
    int fw = 1;
    bool plugged = true;
    bool byte1IsRate = false; // report 7 byte 1: mode number, or the rate code
    Faults faults;

    std::vector<uint8_t> general; // 153 or 175 bytes
    std::array<uint8_t, kMatrixLength> matrix{};
    std::array<uint8_t, kModeLength> mode{};

    unsigned featureSets = 0, featureGets = 0, refused = 0;
    std::array<unsigned, 256> setsPerReport{};

    size_t GeneralLength() const { return fw == 15 ? 175 : 153; }
    std::vector<Iface> Interfaces() const; // listed ones, descriptor order
    std::vector<uint8_t> Descriptor() const;
    int DeviceCount() const { return plugged ? (faults.twins ? 2 : 1) : 0; }

    // Feature transfers on an interface; `report` has the id in byte 0.
    // Return 0 or an errno value. Faults apply here; *unplugNow is set when
    // the unplug-after count runs out with this transfer.
    int SetFeature(Iface iface, const std::vector<uint8_t>& report, bool* unplugNow);
    int GetFeature(Iface iface, uint8_t id, size_t length, std::vector<uint8_t>& report, bool* unplugNow);
    int GetInput(Iface iface, uint8_t id, size_t length, std::vector<uint8_t>& report);

    // Physical button 1..10: carries out its word in the current mode.
    // Returns a line for the user; `event` receives report 7 when the
    // mouse sends one.
    std::string Press(int button, std::vector<InputReport>& events);

    // State derived from the blocks.
    int CurrentMode() const { return mode[0]; }
    int LevelPosition() const { return general[70] >> 4; }
    int EnabledLevels() const;
    int SensorCode() const { return general[71] >> 4; }
    void SetSensorCode(int code);
    void SetIdentity(const std::array<uint8_t, 6>& id);
    void SetFirmware(int family);

    std::string ShowText() const;
    std::string ShowJson() const;

private:
    int Transfer(bool* unplugNow); // fault handling shared by all transfers
    InputReport EventReport(int button) const;
    void SetLevelPosition(int position);
};

std::string Hex(const uint8_t* bytes, size_t count);

} // namespace vmouse
