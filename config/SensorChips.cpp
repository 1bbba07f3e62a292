/*
 * Holds the fixed catalogue of known sensor chips in a function-local static vector, which is
 * built on the first call and returned by reference. Rows are looked up by chip id with a linear
 * scan. Because FindSensorChip returns a pointer into that static vector, the pointer stays valid
 * for the rest of the program. SensorHasSeparateXY reads a single flag through that lookup.
 */
#include "config/SensorChips.h"

namespace vorla {

namespace {

// A run whose first and last value are both v with step 1, so it yields exactly that one value.
DpiRun One(uint32_t v) { return DpiRun{v, v, 1}; }

} // namespace

const std::vector<SensorChip>& SensorChips() {
    // Rows are scanned in this order and the first matching id wins, so each id appears once. A
    // run such as {500, 2000, 250} covers 500, 750, ... 2000. The rows 0x3327 and 0x3310 have
    // empty default levels. 0x5090 and 0x7350 are the only rows with codesFromZero set, and 0x9800
    // and 0x3360 the only ones with separateXY set.
    static const std::vector<SensorChip> kChips = {
        {0x3050, 2, {{500, 2000, 250}, One(2500), One(3000), One(3500), One(4000)}, false,
         {750, 1000, 1500, 2000, 2500, 3000, 3500, 4000}, false},
        {0x5050, 1,
         {One(500), One(750), One(1000), One(1250), One(1375), One(1500), One(1750), One(2000), One(2500), One(2750)},
         false, {750, 1000, 1250, 1500, 1750, 2000, 2500, 2750}, false},
        {0x5090, 0,
         {One(250), One(500), One(1000), One(1250), One(1500), One(1750), One(2000), One(2500), One(3000), One(3500)},
         true, {500, 1000, 1250, 1500, 2000, 2500, 3000, 3500}, false},
        {0x9800, 3, {{500, 4000, 250}, One(4500), One(5000), One(6000), One(7000), One(8200), One(16400)}, false,
         {1000, 1500, 2000, 3000, 3500, 4000, 5000, 8200}, true},
        {0x3212, 8,
         {One(500), One(750), One(1000), One(1200), One(1600), One(2000), One(2400), One(3000), One(3200), One(3500),
          One(4000), One(4500), One(5000), One(5500), One(6000), One(7200)},
         false, {750, 1000, 1600, 2400, 3200, 4000, 5000, 7200}, false},
        {0x3320, 4, {{500, 3500, 250}, One(4000), One(4500), One(5000), One(6000), One(7000)}, false,
         {750, 1000, 1500, 2000, 2500, 3500, 4000, 5000}, false},
        {0x3325, 11, {{200, 5000, 100}, {5500, 10000, 500}}, false, {1000, 1500, 2000, 3000, 4000, 5000, 6000, 8000},
         false},
        {0x3330, 5, {{500, 3500, 250}, One(4000), One(4500), One(5000), One(6000), One(7200), One(14400)}, false,
         {1000, 1500, 2000, 3000, 4000, 5000, 6000, 7200}, false},
        {0x3360, 6,
         {One(500), One(800), One(1000), One(1200), One(1600), One(2000), One(2500), One(2800), One(3000), One(3200),
          One(3500), One(4000), One(4500), One(5000), One(6000), One(7000), One(8000), One(9000), One(10000),
          One(12000), One(24000)},
         false, {1000, 1600, 2000, 3000, 4000, 5000, 6000, 8000}, true},
        {0x3610, 7,
         {One(400), One(800), One(1000), One(1200), One(1600), One(2000), One(2400), One(2800), One(3000), One(3200),
          One(4000), One(4800), One(5600), One(6400)},
         false, {1000, 1600, 2000, 2400, 3000, 3200, 4000, 5600}, false},
        {0x7350, 12, {One(600), One(800), One(1000), One(1200), One(1600), One(2000), One(2400), One(3200)}, true,
         {600, 800, 1000, 1200, 1600, 2000, 2400, 3200}, false},
        {0x3327, 14,
         {{200, 6200, 100}, One(6500), One(7000), One(7500), One(8000), One(8500), One(9000), One(10000), One(10500),
          One(11000), One(11500), One(12000), One(12400)},
         false, {}, false},
        {0x3310, 9, {{50, 5000, 50}}, false, {}, false},
    };
    return kChips;
}

const SensorChip* FindSensorChip(uint32_t id) {
    // Id 0 marks an empty sensor slot and is refused before the scan; no row carries id 0.
    if (id == 0) return nullptr;
    for (const SensorChip& c : SensorChips())
        if (c.id == id) return &c;
    return nullptr;
}

bool SensorHasSeparateXY(uint32_t id) {
    const SensorChip* c = FindSensorChip(id);
    // An unknown chip yields false instead of a dereference of null.
    return c && c->separateXY;
}

} // namespace vorla
