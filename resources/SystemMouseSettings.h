// Writes the desktop mouse settings that a profile carries.
#pragma once

#include "platform/SystemMouse.h"

#include <cstdint>
#include <vector>

namespace vorla {

// The profile's five values, in the profile's order: wheel scroll lines
// (-1 = one page per notch), double-click time in ms, pointer speed 1..20,
// enhance pointer precision (0 off), mouse trails (0 off).
//
// For each setting in the order double-click time, wheel scroll lines,
// acceleration, pointer speed, mouse trails: read the desktop's value and
// write the profile's value when the read fails or the value differs. The
// acceleration triple is 6, 10, 1 for enhanced precision and 0, 0, 0
// without. A setting the desktop cannot take is skipped. Returns the number
// of settings written; those whose write failed (a tool that failed or did
// not answer in time) are added to `failed` when given.
int ApplySystemMouseSettings(const int32_t (&values)[5], std::vector<SystemMouseParam>* failed = nullptr);

// The text key of a setting's name as the button page labels it
// (tc_adv_str1 ...), for telling the user which settings failed.
const char* SystemMouseParamTextKey(SystemMouseParam param, const SystemMouseValue& value);

} // namespace vorla
