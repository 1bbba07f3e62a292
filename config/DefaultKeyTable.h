// The default button table: three modes of ten buttons, the current sensor
// definition's default functions with the label rectangles of the button
// page. New and reset profiles copy it; repairs fall back to it.
#pragma once

#include "config/SensorCfg.h"

namespace vorla {

constexpr int kKeyLabelWidth = 134;
constexpr int kKeyLabelHeight = 30;

// Rebuilds the table from pSensorCfg and the layout keys: label k (0..9) of
// every mode spans x = ptKey.x .. ptKey.x + 134 and y = y0 + k * (KEYH + 30)
// .. + 30, y0 being ptKey.y when it is not 0, else the definition's KEYY.
// Without a current definition the table is cleared and false returned.
bool BuildDefaultKeyTable();

const KeyTable& DefaultKeyTable();

} // namespace vorla
