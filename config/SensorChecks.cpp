/*
 * Builds the warning list for one sensor slot from three independent checks over a SensorCfg,
 * appending one line per offending value, each prefixed with "SENSOR_n: ". The offered rates and
 * the three per-mode default rates must each be one of the four rate codes. The starting level
 * must index into the levels in use, and the three layout values must not be negative. The
 * definition is only read, and an empty result means every checked value passed.
 */
#include "config/SensorChecks.h"

#include <cstdint>

namespace vorla {

namespace {

// The report rates a mouse offers, as codes: 125, 250, 500, 1000 Hz.
bool IsRateCode(uint32_t code) { return code == 0x125 || code == 0x250 || code == 0x500 || code == 0x1000; }

// Prints the value as signed decimal, so a stored 0xFFFFFFFF shows as -1 and 0x1000 as 4096, which
// is why the rate message lists the four codes in decimal.
std::string Value(uint32_t v) { return std::to_string(int32_t(v)); }

} // namespace

std::vector<std::string> CheckSensorValues(int slot, const SensorCfg& s) {
    std::vector<std::string> out;
    const std::string section = "SENSOR_" + std::to_string(slot) + ": ";
    const char* kRates = " is not a report rate (293, 592, 1280 or 4096)";
    // The offered rates end at the first 0; what follows is never read.
    for (int i = 0; i < 4 && s.Rates[i] != 0; ++i)
        if (!IsRateCode(s.Rates[i])) out.push_back(section + "RATE" + std::to_string(i + 1) + "=" + Value(s.Rates[i]) + kRates);
    const char* kDefaultRates[kModeCount] = {"DR", "DR_2", "DR_3"};
    for (int m = 0; m < kModeCount; ++m)
        if (!IsRateCode(s.DefRate[m])) out.push_back(section + kDefaultRates[m] + "=" + Value(s.DefRate[m]) + kRates);
    // With nLevelCount 0 or negative no level fits, so any DEFLEVEL is reported and the message's
    // upper bound reads -1 or lower; e.g. count 0 gives "(0 to -1)".
    if (s.nDefLevel < 0 || s.nDefLevel >= s.nLevelCount)
        out.push_back(section + "DEFLEVEL=" + std::to_string(s.nDefLevel) + " is not one of the " +
                      std::to_string(s.nLevelCount) + " levels (0 to " + std::to_string(s.nLevelCount - 1) + ")");
    // Pairs each layout key with its value so that one loop can check and name all three.
    const struct {
        const char* key;
        int32_t value;
    } layout[] = {{"DPIH", s.nDpiRowH}, {"KEYH", s.nKeyRowH}, {"KEYY", s.nKeyTop}};
    for (const auto& l : layout)
        if (l.value < 0) out.push_back(section + l.key + "=" + std::to_string(l.value) + " is negative");
    return out;
}

} // namespace vorla
