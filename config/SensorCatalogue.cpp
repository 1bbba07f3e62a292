/*
 * Builds and queries the DPI catalogue, held in one file-level vector. BuildSensorCatalogue
 * expands each chip's DPI runs into a table entry, and each lookup finds an entry by sensor id
 * with a linear scan. FindSensorDpiTable hands out a writable pointer, so sensor sections can
 * override an entry in place until the next build.
 */
#include "config/SensorCatalogue.h"

#include "config/Geometry.h"
#include "config/SensorChips.h"

#include <vector>

namespace vorla {

namespace {

const uint32_t kDefaultColors[kDpiLevels] = {
    Rgb(255, 0, 0), Rgb(0, 0, 255), Rgb(0, 255, 0), Rgb(128, 0, 255),
    Rgb(250, 198, 3), Rgb(250, 3, 106), Rgb(255, 0, 255), Rgb(0, 255, 255),
};

std::vector<SensorDpiTable> g_catalogue;

} // namespace

void BuildSensorCatalogue() { BuildSensorCatalogue(SensorChips()); }

void BuildSensorCatalogue(const std::vector<SensorChip>& chips) {
    // Reassigning from fresh entries drops every earlier override.
    g_catalogue.assign(chips.size(), SensorDpiTable{});
    for (size_t i = 0; i < chips.size(); ++i) {
        const SensorChip& s = chips[i];
        SensorDpiTable& e = g_catalogue[i];
        e.dwSensorID = s.id;
        for (const DpiRun& r : s.runs) {
            // A run from 100 to 400 in steps of 100 adds 100, 200, 300, 400; all runs of a chip
            // together stop at 200 values.
            for (uint32_t v = r.from; v <= r.to && e.nCount < kMaxDpiValues; v += r.step) {
                const uint32_t p = e.nCount++;
                e.Dpi[p] = v;
                // Both code columns start equal: the third value gets code 2 when codes count from
                // zero, else 3.
                e.HwCode[p] = e.LockCode[p] = uint8_t(s.codesFromZero ? p : p + 1);
            }
        }
    }
}

const std::vector<SensorDpiTable>& SensorCatalogue() { return g_catalogue; }

SensorDpiTable* FindSensorDpiTable(uint32_t sensorId) {
    // 0 marks an empty entry, so it is never looked up.
    if (sensorId == 0) return nullptr;
    for (SensorDpiTable& e : g_catalogue)
        if (e.dwSensorID == sensorId) return &e;
    return nullptr;
}

bool GetDpiList(uint32_t sensorId, const uint32_t*& values, int& count) {
    const SensorDpiTable* e = FindSensorDpiTable(sensorId);
    if (!e) return false;
    values = e->Dpi;
    count = int(e->nCount);
    return true;
}

uint8_t DpiToHardwareCode(uint32_t sensorId, uint32_t dpi) {
    const SensorDpiTable* e = FindSensorDpiTable(sensorId);
    if (!e) return 0;
    // Only the first position holding the value is used.
    for (uint32_t p = 0; p < e->nCount && p < kMaxDpiValues; ++p)
        if (e->Dpi[p] == dpi) return e->HwCode[p];
    return 0;
}

uint32_t DpiAtIndex(uint32_t sensorId, int position) {
    const SensorDpiTable* e = FindSensorDpiTable(sensorId);
    if (!e || position < 0 || uint32_t(position) >= e->nCount) return 0;
    return e->Dpi[position];
}

const uint32_t* DefaultDpiLevels(uint32_t sensorId) {
    const SensorChip* chip = FindSensorChip(sensorId);
    // The levels count only when there are exactly eight.
    return chip && chip->defaultLevels.size() == size_t(kDpiLevels) ? chip->defaultLevels.data() : nullptr;
}

const uint32_t* DefaultDpiColors() { return kDefaultColors; }

} // namespace vorla
