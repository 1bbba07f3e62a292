// Names of the lighting modes as the diagnostic log prints them.
#pragma once

#include <cstdint>

namespace vorla {

// nrRGB.Mode: 2 "Breathe", 4 "Neon", 8 "FixedOn"; others "".
const char* NormalLightingName(unsigned mode);
// swRGB.Mode: 1 "No effect", 2 "RGB effect", 4 "Neon", 8 "FixedOn"; others "".
const char* SwitchLightingName(unsigned mode);

} // namespace vorla

#include <string>
#include <vector>

namespace vorla {

// The value sets of the lighting parameter boxes (codes start at 1).
enum LedParamKind {
    kLedPercent = 1,     // 1..10: "5%" .. "100%"
    kLedSeconds4to8 = 2, // 1..5: "4 s" .. "8 s"
    kLedHalfTo7_5 = 3,   // 1..15: "0.5 s" .. "7.5 s"
    kLedHalfTo5 = 4,     // 1..10: "0.5 s" .. "5.0 s"
    kLedPlain = 5,       // 1..10: "1" .. "10"
    kLedHertz = 6,       // 1..10: "1 Hz" .. "10 Hz"
    kLedColourMode = 7,  // colour modes 1..7
    kLedColourMode2 = 8, // the same set, for the second effect section
};

// Number of codes of `kind` (0 for an unknown kind).
int LedParamCount(int kind);
// The text a box of `kind` shows for `code`; empty outside the kind's range.
std::string LedParamText(int kind, int code);

// Colour mode (1..7) to the normal light's Mode and LoopColo; false for others.
bool ColourModeToNormal(int colourMode, unsigned& mode, unsigned& loopColo);
// The colour mode shown for a normal light; 0 when its Mode has none.
int ColourModeOfNormal(unsigned mode, unsigned loopColo);
// The parameter kind that goes with a colour mode (0 for an unknown one).
int ParamKindOfColourMode(int colourMode);
// The colour modes a menu offers: 1, 2, 3, then 4, 6, 5, 7 as bits 0..3 of
// `effet` allow.
std::vector<int> OfferedColourModes(int effet);

} // namespace vorla
