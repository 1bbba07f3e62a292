// Reading the whole configuration at start-up: the sensor catalogue, section
// OPT, the sensor definitions, the derived button layout and the macro limits.
#pragma once

#include "config/IniFile.h"

#include <string>

namespace vorla {

constexpr const char* kConfigFileName = "cfg.ini";

// Reads cfg.ini of `appFolder` (which ends in '/'). A missing file reads as
// an empty one. False when the sensor definitions fail; everything read
// until then stays in place.
bool LoadConfiguration(const std::string& appFolder);

// The same from a file already in memory.
bool LoadConfiguration(const IniFile& ini);

} // namespace vorla
