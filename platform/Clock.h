// Local time, tick count and sleeping.
#pragma once

#include <cstdint>

namespace vorla {

struct LocalTime {
    unsigned year, month, day, hour, minute, second, millisecond;
};

LocalTime GetLocalTime();

// Milliseconds since an arbitrary start (wraps like a 32-bit tick count).
uint32_t GetTickCount();

void SleepMs(unsigned milliseconds);

} // namespace vorla
