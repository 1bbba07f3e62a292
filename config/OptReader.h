// Reading section OPT of cfg.ini into AppConfig, and the value readers the
// sensor sections share.
#pragma once

#include "config/AppConfig.h"
#include "config/IniFile.h"

namespace vorla {

constexpr const char* kOptSection = "OPT";

// Clears `c` and reads every key of OPT in order (OptKeys.h). Validation
// messages are plain system boxes; reading always goes on.
void ReadOptSection(const IniFile& ini, AppConfig& c);

// Four numbers left, top, right, bottom. False (and `out` untouched) when
// the key is missing or empty, or holds another count of numbers ("Wrong
// rect num" is shown then).
bool ReadRect(const IniFile& ini, const char* key, Rect& out);

// Two numbers x, y; `out` starts as the defaults, which stay on failure
// ("Wrong POINT num" for another count of numbers).
bool ReadPoint(const IniFile& ini, const char* key, int defX, int defY, Point& out);

// Three decimal bytes red, green, blue; a malformed piece ends the list with
// the bytes read so far; a missing or empty value gives `fallback`.
Colour ReadColour(const IniFile& ini, const char* key, Colour fallback);

} // namespace vorla
