// The built-in DPI catalogue: for each known sensor, the DPI values it
// supports (ascending) and the code the mouse expects for each, for setting
// a level and for the DPI lock. A sensor definition of cfg.ini may replace
// an entry's values and codes (DPISET, DPIHW, DPILK).
#pragma once

#include <cstdint>
#include <vector>

namespace vorla {

constexpr int kMaxDpiValues = 200;
constexpr int kDpiLevels = 8;

struct SensorDpiTable {
    uint32_t dwSensorID;               // 0: empty entry
    uint32_t nCount;                   // values in use, at most 200
    uint32_t Dpi[kMaxDpiValues];       // ascending; unused places 0
    uint8_t HwCode[kMaxDpiValues];     // code for the value at the same position
    uint8_t LockCode[kMaxDpiValues];   // DPI-lock code for the value at the same position
};

struct SensorChip;

// Fills one entry per chip row of SensorChips() with the built-in values
// (undoing any override).
void BuildSensorCatalogue();
// The same from any chip rows (tests).
void BuildSensorCatalogue(const std::vector<SensorChip>& chips);

// The entries, one per chip row in the rows' order.
const std::vector<SensorDpiTable>& SensorCatalogue();

// The entry of `sensorId`; null for 0 or an unknown sensor.
SensorDpiTable* FindSensorDpiTable(uint32_t sensorId);

// The sensor's DPI values; false for an unknown sensor.
bool GetDpiList(uint32_t sensorId, const uint32_t*& values, int& count);

// The hardware code of the first position that holds `dpi`; 0 when the
// sensor or the value is not in the catalogue.
uint8_t DpiToHardwareCode(uint32_t sensorId, uint32_t dpi);

// The DPI value at `position` (from 0); 0 for an unknown sensor or a
// position beyond the list.
uint32_t DpiAtIndex(uint32_t sensorId, int position);

// The eight default DPI levels of the sensor, or null (0x3327 and 0x3310
// have none, nor has an unknown sensor).
const uint32_t* DefaultDpiLevels(uint32_t sensorId);

// The default colours of levels 1 to 8.
const uint32_t* DefaultDpiColors();

} // namespace vorla
