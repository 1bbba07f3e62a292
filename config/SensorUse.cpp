/*
 * Derives what the button page and vorlactl offer from a sensor definition that may be null.
 * Counts are clamped into the page's ranges and the rate list is cut at the first 0. RateNumber
 * prints a code in hexadecimal, turning 0x1000 back into "1000", and OfferedRateOf matches text
 * against exactly those printed forms.
 */
#include "config/SensorUse.h"

#include "app/TextTable.h"
#include "config/SensorCfg.h"

#include <algorithm>
#include <cstdio>

namespace vorla {

// An MDNUM of 0 or below still shows one mode; a count above kModeCount is cut to it.
int ModesInUse(const SensorCfg* sensor) { return sensor ? std::clamp(int(sensor->nModeCount), 1, int(kModeCount)) : 1; }

int ButtonsInUse(const SensorCfg* sensor) { return sensor ? std::clamp(int(sensor->nKeyCount), 0, int(kKeyCount)) : 0; }

std::vector<uint32_t> OfferedRates(const SensorCfg* sensor) {
    std::vector<uint32_t> rates;
    if (!sensor) return rates;
    // All four slots are read when none is 0; any nonzero value after the first 0 is ignored.
    for (uint32_t r : sensor->Rates) {
        if (r == 0) break;
        rates.push_back(r);
    }
    return rates;
}

std::string RateNumber(uint32_t code) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%x", unsigned(code));
    return buf;
}

std::string RateText(uint32_t code) { return RateNumber(code) + " " + Text("tc_hz"); }

// Only offered rates can match, so "1000" yields 0x1000 only when it is among RATE1..RATE4; a null
// sensor or any other text yields 0.
uint32_t OfferedRateOf(const SensorCfg* sensor, const std::string& number) {
    for (uint32_t r : OfferedRates(sensor))
        if (RateNumber(r) == number) return r;
    return 0;
}

} // namespace vorla
