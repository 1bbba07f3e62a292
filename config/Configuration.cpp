/*
 * Reads the configuration in a fixed order. The default key table comes last because it uses both
 * section OPT and the sensor definition.
 */
#include "config/Configuration.h"

#include "config/AppConfig.h"
#include "config/DefaultKeyTable.h"
#include "config/OptReader.h"
#include "config/SensorCatalogue.h"
#include "config/SensorCfg.h"

namespace vorla {

bool LoadConfiguration(const IniFile& ini) {
    BuildSensorCatalogue();
    ReadOptSection(ini, Config());
    if (!ReadSensorSections(ini)) return false;
    BuildDefaultKeyTable();
    return true;
}

bool LoadConfiguration(const std::string& appFolder) {
    IniFile ini;
    // Load's result is ignored: an unreadable file leaves the parser empty.
    ini.Load(appFolder + kConfigFileName);
    return LoadConfiguration(ini);
}

} // namespace vorla
