// The DPI rows of the DPI & lighting page: from the profile and back, and
// switching a level on and off with its two rules (the last level on stays
// on; switching off the current level moves the mouse's current level on).
#include "performance/DpiLevels.h"

#include "config/SensorCfg.h"

#include <gtest/gtest.h>

#include <string>

namespace vorla {
namespace {

// "1101": levels 1, 2 and 4 on, the rest off (as many levels as letters).
DpiRows On(const std::string& pattern) {
    DpiRows r;
    for (size_t i = 0; i < pattern.size(); ++i) r.rows[i].on = pattern[i] == '1';
    return r;
}

std::string Pattern(const DpiRows& r, int levels) {
    std::string out;
    for (int i = 0; i < levels; ++i) out += r.rows[size_t(i)].on ? '1' : '0';
    return out;
}

TEST(DpiLevels, SwitchingALevel) {
    struct Row {
        const char* name;
        const char* before;
        int level, current;
        const char* after;
        int currentAfter;
        bool refused;
    };
    const Row rows[] = {
        {"off: another level stays current", "1111", 2, 0, "1101", 0, false},
        {"off: the current level moves to the next one on", "1101", 1, 1, "1001", 3, false},
        {"off: past the last level it wraps to the first on", "1101", 3, 3, "1100", 0, false},
        {"off: levels switched off are skipped", "1011", 0, 0, "0011", 2, false},
        {"off: current level unknown (-1) stays unknown", "1100", 0, -1, "0100", -1, false},
        {"on: the current level stays", "1001", 1, 3, "1101", 3, false},
        {"on: even the only level off", "0100", 0, 1, "1100", 1, false},
        {"the last level on stays on", "0010", 2, 2, "0010", 2, true},
        {"the last level on stays on, not current", "0010", 2, 0, "0010", 0, true},
        {"a single level in use cannot go off", "1", 0, 0, "1", 0, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const int levels = int(std::string(r.before).size());
        DpiRows dpi = On(r.before);
        const DpiLevelSwitch s = ToggleDpiLevel(dpi, levels, r.level, r.current);
        EXPECT_EQ(s.refused, r.refused);
        EXPECT_EQ(s.changed, !r.refused);
        EXPECT_EQ(Pattern(dpi, levels), r.after);
        EXPECT_EQ(s.current, r.currentAfter);
    }
}

TEST(DpiLevels, LevelsOutsideThoseInUseChangeNothing) {
    for (int level : {-1, 4, 7, 8}) {
        DpiRows dpi = On("10110000");
        const DpiLevelSwitch s = ToggleDpiLevel(dpi, 4, level, 0);
        EXPECT_FALSE(s.changed) << level;
        EXPECT_FALSE(s.refused) << level;
        EXPECT_EQ(Pattern(dpi, 8), "10110000") << level;
    }
}

// vorlactl learns the mouse's current level only when it writes: the same
// rule then moves it, on rows that already hold the level off.
TEST(DpiLevels, CurrentLevelAfterTheLevelWentOff) {
    const DpiRows dpi = On("1001");
    EXPECT_EQ(CurrentAfterSwitchingOff(dpi, 4, 1, 1), 3);
    EXPECT_EQ(CurrentAfterSwitchingOff(dpi, 4, 1, 0), 0);
    EXPECT_EQ(CurrentAfterSwitchingOff(dpi, 4, 3, 3), 0);
}

TEST(DpiLevels, ProfileToRowsAndBack) {
    ProfileFile p{};
    for (int i = 0; i < kDpiLevelCount; ++i) p.Dpi[i] = DpiLevel{400 * (i + 1), 800 * (i + 1), uint32_t(i), 0};
    p.Dpi[1].bDisable = 1;

    struct Row {
        const char* name;
        int separate;
        int levels;
        int32_t y0;          // the first level's Y as the page shows it
        const char* on;      // which levels the page shows on
    };
    const Row rows[] = {
        {"one value per level: Y shows X", 0, 6, 400, "10111100"},
        {"separate X and Y", 1, 6, 800, "10111100"},
        // The page shows levels beyond DM off, and writes them back off.
        {"levels beyond those in use are off", 0, 3, 400, "10100000"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        ProfileFile q = p;
        q.bSeparateXY = r.separate;
        const DpiRows dpi = DpiRowsFromProfile(q, r.levels);
        EXPECT_EQ(dpi.separate, r.separate != 0);
        EXPECT_EQ(dpi.rows[0].x, 400);
        EXPECT_EQ(dpi.rows[0].y, r.y0);
        EXPECT_EQ(dpi.rows[5].colour, 5u);
        EXPECT_EQ(Pattern(dpi, kDpiLevelCount), r.on);
        ProfileFile back = q;
        DpiRowsToProfile(dpi, back);
        for (int i = 0; i < kDpiLevelCount; ++i) {
            EXPECT_EQ(back.Dpi[i].X, q.Dpi[i].X) << i;
            EXPECT_EQ(back.Dpi[i].Y, r.separate ? q.Dpi[i].Y : q.Dpi[i].X) << i;
            EXPECT_EQ(back.Dpi[i].bDisable, r.on[i] == '1' ? 0 : 1) << i;
        }
        EXPECT_EQ(back.bSeparateXY, r.separate);
    }
}

TEST(DpiLevels, LevelsInUseAndSeparateXYFollowTheSensor) {
    SensorCfg s{};
    struct Row {
        uint32_t chip;
        int dm;
        int levels;
        bool separate;
    };
    const Row rows[] = {
        {0x3360, 6, 6, true}, {0x9800, 4, 4, true}, {0x3050, 8, 8, false},
        {0x3050, 0, 1, false}, {0x3050, 12, 8, false}, {0x1234, 5, 5, false},
    };
    for (const Row& r : rows) {
        s.dwSensorID = r.chip;
        s.nLevelCount = r.dm;
        EXPECT_EQ(DpiLevelsInUse(&s), r.levels) << std::hex << r.chip;
        EXPECT_EQ(DpiSeparateXY(&s), r.separate) << std::hex << r.chip;
    }
    EXPECT_EQ(DpiLevelsInUse(nullptr), 0);
    EXPECT_FALSE(DpiSeparateXY(nullptr));
}

} // namespace
} // namespace vorla
