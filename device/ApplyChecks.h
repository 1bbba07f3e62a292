// The checks before anything is written to the mouse, and the facts of the
// product that decide how a write goes: whether a device notice names our
// mouse, when Apply is refused, whether modes switch by a command to the
// mouse, and the fixed report rate of mode 2 on FW 15 firmware. The window,
// its button page and vorlactl all ask here.
#pragma once

#include "record/ProfileRecord.h"

#include <string>

namespace vorla {

struct AppConfig;

// Whether a device name (a notice's or a device path) names the configured
// mouse: it holds "USB#VID_%04x&PID_%04x" of VID and PID, letters in any case
// (ASCII rules, whatever the locale).
bool NamesOurMouse(const std::string& deviceName, const AppConfig& config);

enum class ApplyRefusal { None, NoMouse, SeveralMice };

// Apply needs the mouse open (unless GoWithNoDev) and only one of them
// connected; the missing mouse is told first.
ApplyRefusal RefuseApply(bool mouseOpen, int miceConnected, const AppConfig& config);

// The text key of the box that tells a refusal; null for None.
const char* ApplyRefusalText(ApplyRefusal refusal);

// Products that switch modes by a command to the mouse (the mode report):
// ZQ5730 set, or FW 15 firmware.
bool ModesSwitchByCommand(const AppConfig& config);

// On FW 15 firmware mode 2 runs at 250 Hz: the profile's mode-2 rate is set
// to it before a mode report goes out. Other products keep the profile.
void PinModeTwoRate(const AppConfig& config, ProfileFile& profile);

// Whether the user chooses the report rate of `mode` (0..2): the product
// shows rates (ShowUsbRate), and not for mode 2 on FW 15 firmware.
bool ModeRateChosen(const AppConfig& config, int mode);

} // namespace vorla
