// The lighting part of a profile as the DPI & lighting page shows it: four
// sections (fixed light, breathing, neon, fixed effect), one chosen, each
// with its parameter boxes. The page only shows these values; the rules that
// turn them into the profile's normal and switch lighting, and back, are here.
#pragma once

#include "record/ProfileRecord.h"

namespace vorla {

struct AppConfig;

enum LightingSection { kSectionNone = -1, kSectionFixed = 0, kSectionBreathe = 1, kSectionNeon = 2, kSectionEffect = 3 };

// The code of every parameter box (0: empty) and the chosen section.
struct LightingControls {
    int section = kSectionNone;
    int fixedParam = 0;   // section 0: brightness (kLedPercent)
    int breatheParam = 0; // section 1: period (kLedSeconds4to8)
    int neonRate = 0;     // section 2: kLedHertz
    int neonParam = 0;    // section 2: kLedPlain
    int neonColour = 0;   // section 2: colour mode 1..7
    int neonLight = 0;    // section 2: the colour mode's parameter
    int effectParam = 0;  // section 3: kLedHalfTo5
    int effectColour = 0; // section 3: colour mode 1..7
    int effectLight = 0;  // section 3: the colour mode's parameter

    bool operator==(const LightingControls& o) const;
};

// What the page shows for a profile.
LightingControls LightingFromProfile(const ProfileFile& profile);

// Copies the controls into the profile. The fixed and breathing sections take
// the switch lighting from the configuration (SwEffect, SwParam; effect 2
// when SwEffect is 0); an unknown colour mode keeps the profile's normal
// mode and is logged. The normal light's LoopColo becomes 2 first, whatever
// the section (nothing else changes without a chosen section).
void LightingToProfile(const LightingControls& controls, const AppConfig& config, ProfileFile& profile);

// The values a section's boxes start with when its radio is chosen.
LightingControls ChooseSection(LightingControls controls, int section);

// The parameter a colour mode's box starts with after the colour mode changed.
int DefaultLightCode(int colourMode);

} // namespace vorla
