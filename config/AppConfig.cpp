/*
 * Holds the single configuration, zero-filled on first use. From it, reads an extended key's
 * parameter and, from byte `mode` of ShowEx, whether that mode shows the extended keys.
 */
#include "config/AppConfig.h"

namespace vorla {

AppConfig& Config() {
    static AppConfig config{};
    return config;
}

uint32_t ExtendedKeyValue(int index) {
    if (index < 0 || index >= 4) return 0; // place 4 is never set
    return uint32_t(Config().ExKey[index]);
}

bool ExtendedKeysShownInMode(int mode) {
    if (mode < 0 || mode > 2) return false;
    return ((uint32_t(Config().ShowEx) >> (8 * mode)) & 0xFF) != 0;
}

} // namespace vorla
