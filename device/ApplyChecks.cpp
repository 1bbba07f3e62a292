/*
 * Answers product questions from AppConfig with small functions; only PinModeTwoRate writes, into
 * the profile it is given. FW15 enters three of them: it makes modes switch by command, fixes the
 * second mode's rate at code 0x250 and removes that rate from the user's choice.
 */
#include "device/ApplyChecks.h"

#include "base/Ascii.h"
#include "config/AppConfig.h"

#include <cstdio>

namespace vorla {

namespace {

// Rate code for 250 per second, written as decimal digits read as hexadecimal.
constexpr uint32_t kFw15ModeTwoRate = 0x250;

} // namespace

bool NamesOurMouse(const std::string& deviceName, const AppConfig& config) {
    char match[40];
    // VID and PID print as four lowercase hex digits; both strings are lowered before the search,
    // and the match may sit anywhere in the name.
    std::snprintf(match, sizeof(match), "USB#VID_%04x&PID_%04x", unsigned(config.VID), unsigned(config.PID));
    return AsciiLower(deviceName).find(AsciiLower(match)) != std::string::npos;
}

ApplyRefusal RefuseApply(bool mouseOpen, int miceConnected, const AppConfig& config) {
    // The open mouse is checked first, so with none open and two connected the result is NoMouse.
    if (!mouseOpen && config.GoWithNoDev == 0) return ApplyRefusal::NoMouse;
    if (miceConnected >= 2) return ApplyRefusal::SeveralMice;
    return ApplyRefusal::None;
}

const char* ApplyRefusalText(ApplyRefusal refusal) {
    switch (refusal) {
    case ApplyRefusal::NoMouse: return "tc_msg15";
    case ApplyRefusal::SeveralMice: return "tc_msg36";
    default: return nullptr;
    }
}

bool ModesSwitchByCommand(const AppConfig& config) { return config.ZQ5730 != 0 || config.FW15; }

void PinModeTwoRate(const AppConfig& config, ProfileFile& profile) {
    // Index 1 is the second mode, since modes count from 0.
    if (config.FW15) profile.ReportRate[1] = kFw15ModeTwoRate;
}

// Mode index 1 is excluded on FW15 because PinModeTwoRate fixes its rate there.
bool ModeRateChosen(const AppConfig& config, int mode) { return config.ShowUsbRate != 0 && !(config.FW15 && mode == 1); }

} // namespace vorla
