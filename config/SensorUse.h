// What a sensor definition puts in use: its modes, its buttons and the
// report rates the user can choose. The button page and vorlactl both ask
// here, so that they offer the same.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vorla {

struct SensorCfg;

// The modes the button page shows (1..3): 1 without a definition, else its
// count held to 1..3.
int ModesInUse(const SensorCfg* sensor);

// The buttons the button page shows (0..10): none without a definition,
// else its count held to 0..10.
int ButtonsInUse(const SensorCfg* sensor);

// The report rates the sensor offers (RATE1 .. RATE4 up to the first 0), as
// rate codes: the rate's decimal digits read as hexadecimal (0x1000 is
// 1000 per second).
std::vector<uint32_t> OfferedRates(const SensorCfg* sensor);

// A rate code as its number ("1000") and as the page shows it ("1000 Hz",
// with the language file's unit).
std::string RateNumber(uint32_t code);
std::string RateText(uint32_t code);

// The rate code of an offered rate written as its number; 0 when the sensor
// does not offer it.
uint32_t OfferedRateOf(const SensorCfg* sensor, const std::string& number);

} // namespace vorla
