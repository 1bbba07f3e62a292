#include "config/SensorCatalogue.h"

#include "config/Geometry.h"

#include <cstring>
#include <vector>

namespace vorla {

namespace {

// A run of DPI values: from, to (inclusive), step. A single value is {v, v, 1}.
struct Run {
    uint32_t from, to, step;
};

struct BuiltInSensor {
    uint32_t id;
    std::vector<Run> runs;
    bool codesFromZero; // codes are the position itself instead of position + 1
};

Run One(uint32_t v) { return Run{v, v, 1}; }

const BuiltInSensor& Sensor(int i) {
    static const BuiltInSensor kSensors[kCatalogueEntries] = {
        {0x3050, {{500, 2000, 250}, One(2500), One(3000), One(3500), One(4000)}, false},
        {0x5050, {One(500), One(750), One(1000), One(1250), One(1375), One(1500), One(1750), One(2000), One(2500), One(2750)}, false},
        {0x5090, {One(250), One(500), One(1000), One(1250), One(1500), One(1750), One(2000), One(2500), One(3000), One(3500)}, true},
        {0x9800, {{500, 4000, 250}, One(4500), One(5000), One(6000), One(7000), One(8200), One(16400)}, false},
        {0x3212, {One(500), One(750), One(1000), One(1200), One(1600), One(2000), One(2400), One(3000), One(3200), One(3500),
                  One(4000), One(4500), One(5000), One(5500), One(6000), One(7200)}, false},
        {0x3320, {{500, 3500, 250}, One(4000), One(4500), One(5000), One(6000), One(7000)}, false},
        {0x3325, {{200, 5000, 100}, {5500, 10000, 500}}, false},
        {0x3330, {{500, 3500, 250}, One(4000), One(4500), One(5000), One(6000), One(7200), One(14400)}, false},
        {0x3360, {One(500), One(800), One(1000), One(1200), One(1600), One(2000), One(2500), One(2800), One(3000), One(3200),
                  One(3500), One(4000), One(4500), One(5000), One(6000), One(7000), One(8000), One(9000), One(10000),
                  One(12000), One(24000)}, false},
        {0x3610, {One(400), One(800), One(1000), One(1200), One(1600), One(2000), One(2400), One(2800), One(3000), One(3200),
                  One(4000), One(4800), One(5600), One(6400)}, false},
        {0x7350, {One(600), One(800), One(1000), One(1200), One(1600), One(2000), One(2400), One(3200)}, true},
        {0x3327, {{200, 6200, 100}, One(6500), One(7000), One(7500), One(8000), One(8500), One(9000), One(10000), One(10500),
                  One(11000), One(11500), One(12000), One(12400)}, false},
        {0x3310, {{50, 5000, 50}}, false},
    };
    return kSensors[i];
}

struct DefaultLevels {
    uint32_t id;
    uint32_t levels[kDpiLevels];
};

const DefaultLevels kDefaultLevels[] = {
    {0x3050, {750, 1000, 1500, 2000, 2500, 3000, 3500, 4000}},
    {0x5050, {750, 1000, 1250, 1500, 1750, 2000, 2500, 2750}},
    {0x5090, {500, 1000, 1250, 1500, 2000, 2500, 3000, 3500}},
    {0x9800, {1000, 1500, 2000, 3000, 3500, 4000, 5000, 8200}},
    {0x3212, {750, 1000, 1600, 2400, 3200, 4000, 5000, 7200}},
    {0x3320, {750, 1000, 1500, 2000, 2500, 3500, 4000, 5000}},
    {0x3330, {1000, 1500, 2000, 3000, 4000, 5000, 6000, 7200}},
    {0x3360, {1000, 1600, 2000, 3000, 4000, 5000, 6000, 8000}},
    {0x3610, {1000, 1600, 2000, 2400, 3000, 3200, 4000, 5600}},
    {0x3325, {1000, 1500, 2000, 3000, 4000, 5000, 6000, 8000}},
    {0x7350, {600, 800, 1000, 1200, 1600, 2000, 2400, 3200}},
};

const uint32_t kDefaultColors[kDpiLevels] = {
    Rgb(255, 0, 0), Rgb(0, 0, 255), Rgb(0, 255, 0), Rgb(128, 0, 255),
    Rgb(250, 198, 3), Rgb(250, 3, 106), Rgb(255, 0, 255), Rgb(0, 255, 255),
};

SensorDpiTable g_catalogue[kCatalogueEntries];

} // namespace

void BuildSensorCatalogue() {
    std::memset(g_catalogue, 0, sizeof(g_catalogue));
    for (int i = 0; i < kCatalogueEntries; ++i) {
        const BuiltInSensor& s = Sensor(i);
        SensorDpiTable& e = g_catalogue[i];
        e.dwSensorID = s.id;
        for (const Run& r : s.runs) {
            for (uint32_t v = r.from; v <= r.to && e.nCount < kMaxDpiValues; v += r.step) {
                const uint32_t p = e.nCount++;
                e.Dpi[p] = v;
                e.HwCode[p] = e.LockCode[p] = uint8_t(s.codesFromZero ? p : p + 1);
            }
        }
    }
}

SensorDpiTable* SensorCatalogue() { return g_catalogue; }

SensorDpiTable* FindSensorDpiTable(uint32_t sensorId) {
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
    for (const DefaultLevels& d : kDefaultLevels)
        if (d.id == sensorId) return d.levels;
    return nullptr;
}

const uint32_t* DefaultDpiColors() { return kDefaultColors; }

} // namespace vorla
