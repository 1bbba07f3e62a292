/*
 * Builds the printable macro limits from the header's constants plus the configuration's smallest
 * pause, clamped at zero.
 */
#include "macro/MacroLimits.h"

#include "config/AppConfig.h"

namespace vorla {

uint32_t MinMacroPause() { return Config().MinDelay > 0 ? uint32_t(Config().MinDelay) : 0u; }

MacroLimits CurrentMacroLimits() {
    return MacroLimits{MinMacroPause(), kMaxPauseMs,   int(kMacroBufferSize), kDeviceMacroBuffers,
                       kMaxLoopCount,   kEventsShown,  kEventsStored};
}

} // namespace vorla
