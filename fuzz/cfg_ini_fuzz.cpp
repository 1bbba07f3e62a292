// cfg.ini through the whole product load of start-up (INI reader, OPT keys,
// sensor sections, the default button table), with the bundled text.xml
// beside it; then what the program derives from a usable configuration:
// the sensor checks of `vorlactl config`, every defined sensor made current
// (as a mouse of that sensor would), a first-start profile, its button
// words and the General block patched from it.
#include "ProductLoaded.h"

#include "start/Startup.h"
#include "config/AppConfig.h"
#include "config/Configuration.h"
#include "config/DefaultKeyTable.h"
#include "config/SensorCfg.h"
#include "config/SensorChecks.h"
#include "device/ButtonWords.h"
#include "device/WriteProfile.h"
#include "profile/ProfileDefaults.h"
#include "profile/ProfileList.h"

#include <filesystem>

using namespace vorla;

namespace {

std::string ProductCopy() {
    static const std::string dir = [] {
        const std::string d = fuzzsupport::FreshFolder("product");
        std::filesystem::copy_file(fuzzsupport::ProductFolder() + "text.xml", d + "text.xml");
        return d;
    }();
    return dir;
}

// A first-start profile of the current sensor, its button words and the
// General block a write would send.
void UseProfile() {
    const ProfileFile p = fuzzsupport::DefaultProfile();
    ModeWords words[kModeCount];
    for (int m = 0; m < kModeCount; ++m) words[m] = BuildModeWords(p.Keys[m], DefaultKeyTable());
    uint8_t general[176] = {};
    PatchGeneralData(p, general, 175);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::BeginInput();
    const std::string dir = ProductCopy();
    fuzzsupport::WriteBytes(dir + kConfigFileName, data, size);
    if (LoadProduct(dir)) {
        DataFolderPath();
        std::vector<uint32_t> sensors;
        for (int n = 1; n <= kSensorSlots; ++n)
            if (SensorSlot(n).dwSensorID != 0) {
                CheckSensorValues(n, SensorSlot(n));
                sensors.push_back(SensorSlot(n).dwSensorID);
            }
        UseProfile();
        for (uint32_t id : sensors) {
            set_cur_sensor(id);
            UseProfile();
        }
    }
    LogStart(0);
    return 0;
}
