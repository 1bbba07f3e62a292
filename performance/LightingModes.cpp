#include "performance/LightingModes.h"

namespace vorla {

const char* NormalLightingName(unsigned mode) {
    switch (mode) {
    case 2: return "Breathe";
    case 4: return "Neon";
    case 8: return "FixedOn";
    default: return "";
    }
}

const char* SwitchLightingName(unsigned mode) {
    switch (mode) {
    case 1: return "No effect";
    case 2: return "RGB effect";
    case 4: return "Neon";
    case 8: return "FixedOn";
    default: return "";
    }
}

} // namespace vorla
