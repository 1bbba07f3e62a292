// The limits of macros, each once: the macro page and the event list, the
// device encoding and the macro pass enforce these values, and
// `vorlactl config` prints exactly them (CurrentMacroLimits).
#pragma once

#include "macro/MacroRecord.h"

#include <cstddef>
#include <cstdint>

namespace vorla {

constexpr uint32_t kMaxPauseMs = 25627;   // longest pause of an event
constexpr size_t kMacroBufferSize = 128;  // device bytes of one macro buffer
constexpr int kDeviceMacroBuffers = 8;    // macro buffers of the mouse
constexpr int kMaxLoopCount = 65535;      // largest repeat count
constexpr int kEventsShown = 32;          // entries listed when a macro is shown
constexpr int kEventsStored = kMacroMaxEvents; // entries a macro record stores

// The smallest pause: the configuration's MinDelay, never below 0.
uint32_t MinMacroPause();

// The values above with the configuration's smallest pause, for printing.
struct MacroLimits {
    uint32_t minDelay;
    uint32_t maxDelay;
    int bufferSize;
    int bufferCount;
    int maxLoopCount;
    int shownEvents;
    int storedEvents;
};
MacroLimits CurrentMacroLimits();

} // namespace vorla
