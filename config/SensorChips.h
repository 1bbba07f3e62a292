// The sensor chips the program knows, one row each: everything fixed about a
// chip lives in its row and nowhere else — its id, the code the mouse
// reports for it in the General block, the DPI values it supports (as runs)
// and how the mouse numbers them, its eight default levels, and whether its
// levels take separate X and Y values. The DPI catalogue, the sensor
// sections of cfg.ini, the device code and the pages all read these rows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vorla {

// DPI values from `from` to `to` (inclusive) in steps of `step`; a single
// value is {v, v, 1}.
struct DpiRun {
    uint32_t from, to, step;
};

struct SensorChip {
    uint32_t id;                  // the chip's name as cfg.ini's Sensor keys give it, e.g. 0x3360
    int reportCode;               // the sensor code of General byte 71 (bits 4-7); 0: never reported
    std::vector<DpiRun> runs;     // the supported DPI values, ascending
    bool codesFromZero;           // hardware codes are the position itself (else position + 1)
    std::vector<uint32_t> defaultLevels; // the eight default levels; empty: none
    bool separateXY;              // levels take separate X and Y values
};

// Every chip, in the catalogue's order.
const std::vector<SensorChip>& SensorChips();

// The row of `id`; null for 0 or an unknown chip.
const SensorChip* FindSensorChip(uint32_t id);

// Whether the levels of chip `id` take separate X and Y values (false for
// an unknown chip).
bool SensorHasSeparateXY(uint32_t id);

} // namespace vorla
