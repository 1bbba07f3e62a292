// Values of a sensor definition that no mouse can have: a report rate that
// is not one of the four rate codes, a starting DPI level outside the
// definition's levels, a negative row height or position. Start-up reads
// such values as they are (its own boxes stay as they are); `vorlactl
// config` lists these warnings so that a product folder can be checked.
#pragma once

#include "config/SensorCfg.h"

#include <string>
#include <vector>

namespace vorla {

// One line per value, each naming the section and the key:
// "SENSOR_1: RATE1=-1 is not a report rate (293, 592, 1280 or 4096)".
std::vector<std::string> CheckSensorValues(int slot, const SensorCfg& sensor);

} // namespace vorla
