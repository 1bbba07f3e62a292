// One write of a profile to the mouse: read the General block, patch it,
// send it back, send the mode report when the product needs it, apply the
// desktop mouse settings, build and send the key matrix block.
#pragma once

#include "platform/Message.h"
#include "platform/SystemMouse.h"
#include "record/ProfileRecord.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace vorla {

class CUSBDriver;

// Posts `progressMessage` with 20, 70 and 100 to `progress` (may be null).
// With GoWithNoDev every failing step is logged and skipped. The desktop
// mouse settings the desktop did not take go to `desktopFailed` when given
// (they do not fail the write: the mouse has its settings).
bool WriteProfile(ProfileFile* profile, HWND progress, CUSBDriver* driver, UINT progressMessage,
                  std::vector<SystemMouseParam>* desktopFailed = nullptr);

// What a failed write's message says beyond the product's text: "the mouse
// did not answer within N s" after a transfer that timed out; "" else.
std::string WriteFailureDetail(const CUSBDriver& driver);

// Patches the General block from a profile (report rate, lighting, DPI
// levels and colours, gun data, silent level), as the write does.
// `general` holds `length` bytes (153 or 175). False when the current
// mode's report rate is not one of the four codes (nothing changed then).
bool PatchGeneralData(const ProfileFile& profile, uint8_t* general, size_t length);

} // namespace vorla
