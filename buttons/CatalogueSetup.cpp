/*
 * Copies the application configuration into the button catalogue's settings: flags become bools,
 * codes and masks are widened to uint32_t, the sniper menu bytes and the default key table are
 * copied whole, and the DPI list is rebuilt for the configured sensor. It reads DefaultKeyTable(),
 * so that table must be built first.
 */
#include "buttons/FunctionCatalogue.h"

#include "config/AppConfig.h"
#include "config/DefaultKeyTable.h"
#include "config/SensorCatalogue.h"

#include <cstring>

namespace vorla {

void LoadCatalogueFromConfig() {
    const AppConfig& cfg = Config();
    CatalogueConfig& c = Catalogue();
    c.menuDB = cfg.MenuDB != 0;
    c.menuRate = cfg.MenuRate != 0;
    c.modeSwitch = cfg.MDSW != 0;
    c.fw15 = cfg.FW15;
    c.customKeyCode = uint32_t(cfg.CustomkeyCode);
    c.showEx = uint32_t(cfg.ShowEx);
    for (int i = 0; i < 4; ++i) c.exKey[size_t(i)] = uint32_t(cfg.ExKey[i]);
    std::memcpy(c.snipMenu.data(), cfg.SnipMenu, c.snipMenu.size());
    c.comboRec = cfg.ComboRec;
    c.dpiList.clear();
    const uint32_t* values = nullptr;
    int count = 0;
    // With no list for the sensor, dpiList stays empty, and BuildFunctionMenu then adds no sniper
    // steps.
    if (GetDpiList(uint32_t(cfg.Sensor), values, count))
        for (int i = 0; i < count; ++i) c.dpiList.push_back(int(values[i]));
    std::memcpy(c.defaults, DefaultKeyTable(), sizeof c.defaults);
}

} // namespace vorla
