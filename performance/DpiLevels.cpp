/*
 * Moves DPI levels between the profile record and the rows the page shows, and keeps the rule that
 * at least one level in use stays on. A row is on only when its level lies within the levels in
 * use and its profile entry is not disabled. Writing back stores every level, so a row that is
 * off, including any beyond the levels in use, is written disabled.
 */
#include "performance/DpiLevels.h"

#include "config/SensorCfg.h"
#include "config/SensorChips.h"

#include <algorithm>

namespace vorla {

int DpiLevelsInUse(const SensorCfg* sensor) {
    // A count outside 1..kDpiLevelCount is clamped: 0 gives 1.
    return sensor ? std::clamp(int(sensor->nLevelCount), 1, kDpiLevelCount) : 0;
}

bool DpiSeparateXY(const SensorCfg* sensor) { return sensor && SensorHasSeparateXY(sensor->dwSensorID); }

DpiRows DpiRowsFromProfile(const ProfileFile& p, int levelsInUse) {
    DpiRows r;
    r.separate = p.bSeparateXY != 0;
    for (int i = 0; i < kDpiLevelCount; ++i) {
        const DpiLevel& d = p.Dpi[i];
        // Without separate values Y is shown as X, whatever Y is stored.
        r.rows[size_t(i)] = DpiRow{d.X, r.separate ? d.Y : d.X, d.Color, i < levelsInUse && d.bDisable == 0};
    }
    return r;
}

void DpiRowsToProfile(const DpiRows& r, ProfileFile& p) {
    p.bSeparateXY = r.separate ? 1 : 0;
    for (int i = 0; i < kDpiLevelCount; ++i) {
        const DpiRow& row = r.rows[size_t(i)];
        DpiLevel& d = p.Dpi[i];
        d.X = row.x;
        d.Y = r.separate ? row.y : row.x;
        d.Color = row.colour;
        d.bDisable = row.on ? 0 : 1;
    }
}

int CurrentAfterSwitchingOff(const DpiRows& r, int levelsInUse, int level, int current) {
    if (level != current) return current;
    const int n = std::clamp(levelsInUse, 0, kDpiLevelCount);
    // Searches forward from the level, then from the front. For example, with 4 levels in use and
    // rows 0 and 2 on, switching off 3 while it is current gives 0.
    for (int k = level + 1; k < n; ++k)
        if (r.rows[size_t(k)].on) return k;
    for (int k = 0; k < level && k < n; ++k)
        if (r.rows[size_t(k)].on) return k;
    // No other level is on, so current is kept.
    return current;
}

DpiLevelSwitch ToggleDpiLevel(DpiRows& r, int levelsInUse, int level, int current) {
    DpiLevelSwitch result;
    result.current = current;
    const int n = std::clamp(levelsInUse, 0, kDpiLevelCount);
    if (level < 0 || level >= n) return result;
    auto on = [&](int k) { return r.rows[size_t(k)].on; };
    if (on(level)) {
        int count = 0;
        for (int k = 0; k < n; ++k) count += on(k);
        // Only the levels in use are counted; when this is the last one on, the rows are left
        // untouched.
        if (count <= 1) {
            result.refused = true;
            return result;
        }
        // Computed before the flip; the search never reads the switched level's own row.
        result.current = CurrentAfterSwitchingOff(r, n, level, current);
    }
    r.rows[size_t(level)].on = !on(level);
    result.changed = true;
    return result;
}

} // namespace vorla
