// One write of a profile to the mouse: read the General block, patch it,
// send it back, send the mode report when the product needs it, apply the
// desktop mouse settings, build and send the key matrix block.
#pragma once

#include "platform/Message.h"
#include "profile/ProfileRecord.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace vorla {

class CUSBDriver;

// Posts `progressMessage` with 20, 70 and 100 to `progress` (may be null).
// With GoWithNoDev every failing step is logged and skipped.
bool WriteProfile(ProfileFile* profile, HWND progress, CUSBDriver* driver, UINT progressMessage);

// What a failed write's message says beyond the product's text: "the mouse
// did not answer within N s" after a transfer that timed out; "" else.
std::string WriteFailureDetail(const CUSBDriver& driver);

// Patches the General block from a profile (report rate, lighting, DPI
// levels and colours, gun data, silent level), as the write does.
// `general` holds `length` bytes (153 or 175). False when the current
// mode's report rate is not one of the four codes (nothing changed then).
bool PatchGeneralData(const ProfileFile& profile, uint8_t* general, size_t length);

} // namespace vorla
