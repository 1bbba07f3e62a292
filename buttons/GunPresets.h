// Gun presets: a button of the second mode presets one of seven guns on the
// mouse with an option, a value and a speed. The four are packed into the
// assignment's parameter, which the button page stores and the button words
// turn into the device word.
#pragma once

#include "record/ProfileRecord.h"

#include <cstdint>

namespace vorla {

constexpr int kGunOptionCount = 3;
constexpr int kMaxGunPresets = 5; // buttons of mode 2 holding a gun preset
constexpr uint8_t kGunDefaultSpeed = 25;
constexpr uint8_t kGunValueMax = 63;
constexpr uint8_t kGunValueFallback = 10; // the value taken from an empty field
constexpr uint32_t kGunTriggerBit = 0x2;  // bit of the profile's gun options

// One gun's values.
struct GunRecord {
    int gun = 0;
    int option = 0;
    uint8_t value = 0;
    uint8_t speed = kGunDefaultSpeed;
};

// The parameter of a gun preset: value << 16 | speed << 8 | option << 4 | gun.
uint32_t PackGunParameter(const GunRecord& r);
GunRecord UnpackGunParameter(uint32_t parameter);

// The default value of gun `gun` with option `option`: byte gun * 3 + option
// of the configuration's GunValue; 0 outside those bytes.
uint8_t GunDefaultValue(int gun, int option);

// Whether gun `gun` offers option `option` (the gun dialog shows its radio
// and the command line accepts it): option 0 always, option 1 (4X) when the
// gun's bit of GunOption4X is set, option 2 (three clicks) when ThreeClickGun
// is set.
bool GunOptionOffered(int gun, int option);

// The base name of a gun's list pictures in skins/chiji/ ("gun-m4", ...;
// "-ov" is added for the look under the pointer); "" outside 0..6.
const char* GunPictureBase(int gun);

} // namespace vorla
