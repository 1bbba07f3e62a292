// Writes the desktop mouse settings that a profile carries.
#pragma once

#include <cstdint>

namespace vorla {

// The profile's five values, in the profile's order: wheel scroll lines
// (-1 = one page per notch), double-click time in ms, pointer speed 1..20,
// enhance pointer precision (0 off), mouse trails (0 off).
//
// For each setting in the order double-click time, wheel scroll lines,
// acceleration, pointer speed, mouse trails: read the desktop's value and
// write the profile's value when the read fails or the value differs. The
// acceleration triple is 6, 10, 1 for enhanced precision and 0, 0, 0
// without. A setting the desktop cannot take is skipped; a failed write is
// not reported. Returns the number of settings written.
int ApplySystemMouseSettings(const int32_t (&values)[5]);

} // namespace vorla
