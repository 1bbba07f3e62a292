// Sensor definitions: the SENSOR_1 .. SENSOR_13 sections of cfg.ini, each
// the product's defaults for one sensor (DPI levels and colours, report
// rates, lighting, modes, buttons and their default functions, the button
// marks on the mouse picture). One definition is current (pSensorCfg).
#pragma once

#include "config/Geometry.h"
#include "config/IniFile.h"
#include "config/SensorCatalogue.h"
#include "record/ProfileRecord.h"

#include <cstdint>
#include <string>

namespace vorla {

constexpr int kSensorSlots = 13;       // SENSOR_1 .. SENSOR_13
constexpr int kSearchedSensorSlots = 10; // lookups by id search slots 1..10 only
constexpr int kMarkCount = 10;

using KeyTable = KeyAssign[kModeCount][kKeyCount];

struct SensorCfg {
    uint32_t dwSensorID;             // Sensor; 0: empty slot
    int32_t nDefLevel;               // DEFLEVEL: index of the starting DPI level
    int32_t nLevelCount;             // DM: DPI levels in use, 1..8
    uint32_t Dpi[kDpiLevels];        // DPI
    Colour DpiColor[kDpiLevels];     // DC
    int32_t nDpiRowH;                // DPIH
    int32_t nModeCount;              // from MDNUM: 1..3
    int32_t nKeyCount;               // from KM: 1..10
    KeyTable Keys;                   // K%d_%d
    int32_t nKeyRowH;                // KEYH
    int32_t nKeyTop;                 // KEYY
    uint32_t DefRate[kModeCount];    // DR, DR_2, DR_3 (rate codes 0x125 .. 0x1000)
    uint32_t Rates[4];               // RATE1 .. RATE4; a 0 ends the list
    uint32_t nrRGB;                  // bits 16-31 mode, 8-15 colour loop, 0-7 parameter
    uint32_t swRGB;                  // bits 16-23 mode, 8-15 parameter 1, 0-7 parameter 2
    Rect Marks[kMarkCount];          // Mark1 .. Mark10 (left, top, right, bottom)
};

// Slot n (1..13) is SensorSlot(n).
SensorCfg& SensorSlot(int n);

// Reads SENSOR_1 .. SENSOR_13, then makes the definition of AppConfig's
// Sensor current. False when a definition is unusable (MDNUM or KM) or the
// configured sensor has no definition among slots 1..10.
bool ReadSensorSections(const IniFile& ini);

// Why ReadSensorSections failed (for the log and vorlactl); empty after success.
const std::string& SensorReadFailure();

// The current definition; null when none is current.
SensorCfg* pSensorCfg();

// The definition of `sensorId` among slots 1..10; null otherwise (and for 0).
SensorCfg* FindSensorCfg(uint32_t sensorId);

// The sensor id for the sensor code the mouse reports; 0 for unknown codes.
uint32_t GetSenosr(int code);

// Makes `sensorId` the current sensor: AppConfig's Sensor and pSensorCfg,
// and rebuilds the default button table for it.
// Shows "set_cur_sensor:  pSensorCfg=null for 0x%04x" when it has no
// definition (pSensorCfg is then null).
void set_cur_sensor(uint32_t sensorId);

// Clears every slot and the current definition.
void ClearSensorSlots();

} // namespace vorla
