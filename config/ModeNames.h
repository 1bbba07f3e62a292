// The names of the mouse's modes as the button page and the popup show them:
// "Mode 1" to "Mode 3", and on gun-preset (FW 15) firmware the two modes
// named after what they are for (a third mode has no name there).
#pragma once

namespace vorla {

// The text key of mode `mode` (0..2); null when the mode has no name.
inline const char* ModeNameKey(bool gunFirmware, int mode) {
    static const char* const kPlain[3] = {"tc_mode1", "tc_mode2", "tc_mode3"};
    static const char* const kGun[3] = {"tc_chiji17", "tc_chiji19", nullptr};
    if (mode < 0 || mode >= 3) return nullptr;
    return gunFirmware ? kGun[mode] : kPlain[mode];
}

} // namespace vorla
