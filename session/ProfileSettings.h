// One value of a profile changed by its words ("dpi 2 1600", "lighting
// neon '3 Hz' 5 ..."), with the rules the pages use: the same values are
// offered, the same refusals made. vorlactl's `profile set` and any other
// caller that changes a profile by words come here; the pages call the
// rules below it directly.
#pragma once

#include "record/ProfileRecord.h"
#include "session/SessionStep.h"

#include <string>
#include <vector>

namespace vorla {

// What a change means beyond the profile itself.
struct SettingEffects {
    int dpiLevelOff = -1; // the DPI level switched off (0..7): the mouse's current level moves on when it is this
};

// The profile name the profile takes for `text`: what its field holds
// (19 UTF-16 units, a pair never split). Refused when `text` is not UTF-8
// or holds nothing; Done with a note when it was cut.
Step FitProfileName(const std::string& text, std::string& name);

// Changes `p` by `words` (the setting first: name, dpi, colour, rate,
// lighting, button). Nothing is changed unless it returns Done. Invalid
// names what is allowed; a refusal of the button page was told through
// Dialogs() (its Step has no text of its own).
Step SetProfileSetting(ProfileFile& p, const std::vector<std::string>& words, SettingEffects& effects);

// The usage of the settings, one per line, as SetProfileSetting takes them.
const char* ProfileSettingUsage();

} // namespace vorla
