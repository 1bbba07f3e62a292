// Names of the lighting modes as the diagnostic log prints them.
#pragma once

#include <cstdint>

namespace vorla {

// nrRGB.Mode: 2 "Breathe", 4 "Neon", 8 "FixedOn"; others "".
const char* NormalLightingName(unsigned mode);
// swRGB.Mode: 1 "No effect", 2 "RGB effect", 4 "Neon", 8 "FixedOn"; others "".
const char* SwitchLightingName(unsigned mode);

} // namespace vorla
