/*
 * Converts a gun preset between its four fields and the single parameter word, and reads each
 * gun's default value and offered options from the loaded configuration (Config()). Guns or bytes
 * outside the tables give 0, false or "" rather than being read.
 */
#include "buttons/GunPresets.h"

#include "config/AppConfig.h"

namespace vorla {

uint32_t PackGunParameter(const GunRecord& r) {
    // Option and gun keep only their low four bits. For example, gun 2, option 1, speed 25 and
    // value 40 give 0x00281912.
    return uint32_t(r.value) << 16 | uint32_t(r.speed) << 8 | uint32_t(r.option & 0xF) << 4 | uint32_t(r.gun & 0xF);
}

GunRecord UnpackGunParameter(uint32_t parameter) {
    GunRecord r;
    r.gun = int(parameter & 0xF);
    r.option = int((parameter >> 4) & 0xF);
    r.speed = uint8_t(parameter >> 8);
    r.value = uint8_t(parameter >> 16);
    return r;
}

uint8_t GunDefaultValue(int gun, int option) {
    const int i = gun * kGunOptionCount + option;
    return i >= 0 && i < kGunValueBytes ? Config().GunValue[i] : 0;
}

bool GunOptionOffered(int gun, int option) {
    if (gun < 0 || gun >= kGunCount) return false;
    switch (option) {
    case 0: return true;
    case 1: return ((Config().GunOption4X >> gun) & 1) != 0;
    case 2: return Config().ThreeClickGun != 0;
    default: return false;
    }
}

const char* GunPictureBase(int gun) {
    static const char* const kBases[kGunCount] = {"gun-m4", "gun-akm", "gun-m16", "gun-p9",
                                                  "gun-scar-l", "gun-TOMPSON", "gun-UZI"};
    return gun >= 0 && gun < kGunCount ? kBases[gun] : "";
}

} // namespace vorla
