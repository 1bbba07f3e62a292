// The DPI rows of the DPI & lighting page, one per level: the X and Y value,
// the colour and whether the level is switched on; whether the levels take
// separate X and Y values; and the rule for switching a level on and off.
// The page only shows these rows and asks; vorlactl profile set changes a
// level through the same calls.
#pragma once

#include "record/ProfileRecord.h"

#include <array>
#include <cstdint>

namespace vorla {

struct SensorCfg;

struct DpiRow {
    int32_t x = 0;
    int32_t y = 0;
    uint32_t colour = 0; // red bits 0-7, green 8-15, blue 16-23
    bool on = false;
};

struct DpiRows {
    bool separate = false; // the X/Y box: each level's Y is its own value
    std::array<DpiRow, kDpiLevelCount> rows{};
};

// The box text shown when the last level switched on would go off.
constexpr const char* kLastDpiLevelText = "tc_msg28";

// The levels the sensor definition uses (its DM, 1 to 8); 0 without one.
int DpiLevelsInUse(const SensorCfg* sensor);

// Whether the page offers separate X and Y values (the sensor's chip has
// them); false without a sensor.
bool DpiSeparateXY(const SensorCfg* sensor);

// The rows as the page shows them: a level beyond `levelsInUse` is off.
DpiRows DpiRowsFromProfile(const ProfileFile& profile, int levelsInUse);

// The rows back into the profile, every level: an off level is disabled,
// and without separate values each Y is its X.
void DpiRowsToProfile(const DpiRows& rows, ProfileFile& profile);

struct DpiLevelSwitch {
    bool changed = false; // the level went on or off
    bool refused = false; // it is the last level on: kLastDpiLevelText, nothing changed
    int current = -1;     // the current level afterwards
};

// The mouse's current level once level `level` is switched off, when
// `current` was current: the next level that is on after it (then from the
// first level); `current` itself when another level was switched off.
// `rows` may hold `level` on or off already.
int CurrentAfterSwitchingOff(const DpiRows& rows, int levelsInUse, int level, int current);

// Switches level `level` (0 .. levelsInUse-1) on when it is off, off when
// it is on. The last level on stays on (refused). Switching off `current`
// (the mouse's current level; -1 when not known) makes the next level that
// is on current (CurrentAfterSwitchingOff). A level outside the levels in
// use changes nothing.
DpiLevelSwitch ToggleDpiLevel(DpiRows& rows, int levelsInUse, int level, int current);

} // namespace vorla
