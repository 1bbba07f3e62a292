/*
 * Keeps one file-local default key table. It is filled from the current sensor definition's Keys,
 * its label rectangles are recomputed, and it is handed out by reference.
 */
#include "config/DefaultKeyTable.h"

#include "config/AppConfig.h"

#include <cstring>

namespace vorla {

namespace {
KeyTable g_table;
}

bool BuildDefaultKeyTable() {
    std::memset(g_table, 0, sizeof(g_table));
    const SensorCfg* s = pSensorCfg();
    if (!s) return false;
    std::memcpy(g_table, s->Keys, sizeof(g_table));
    const Point key = Config().ptKey;
    const int32_t y0 = key.y != 0 ? key.y : s->nKeyTop;
    for (auto& mode : g_table) {
        for (int k = 0; k < kKeyCount; ++k) {
            // With ptKey (20, 0), KEYY 100 and KEYH 10, button k = 2 spans 20,180 to 154,210, the
            // same in every mode.
            const int32_t top = y0 + k * (s->nKeyRowH + kKeyLabelHeight);
            mode[k].rcLabel[0] = key.x;
            mode[k].rcLabel[1] = top;
            mode[k].rcLabel[2] = key.x + kKeyLabelWidth;
            mode[k].rcLabel[3] = top + kKeyLabelHeight;
        }
    }
    return true;
}

const KeyTable& DefaultKeyTable() { return g_table; }

} // namespace vorla
