// The profile record: one complete set of mouse settings. Its bytes are the
// content of pro.dct slots and of .cjg files, so the layout is fixed to the
// byte. Reserved bytes carry no meaning but survive every load and store.
//
// The structs mirror the stored layout; ProfileCodec.h reads and writes them
// little-endian, field by field.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vorla {

constexpr uint32_t ProfileMagic = 0xFCFB7892;
constexpr int kModeCount = 3;
constexpr int kKeyCount = 10;
constexpr int kDpiLevelCount = 8;
constexpr int kGunCount = 7;
constexpr int kProfileNameUnits = 20; // UTF-16 units incl. the terminating 0

#pragma pack(push, 1)

// One button in one mode.
struct KeyAssign {
    uint32_t dwFunID;     // bits 24-31 category, bits 0-23 code; 0 = not assigned
    int32_t rcLabel[4];   // left, top, right, bottom of the label on the button page
    int32_t nMatrixIndex; // position in the device's key matrix, 1..10
    uint32_t dwMacroID;   // category 5: id of the macro
    uint32_t stCombo;     // category 2: byte 0 modifiers, bytes 1-2 virtual keys
    uint32_t dwParameter; // categories 8 and 11
    uint32_t dwReserved;
};
static_assert(sizeof(KeyAssign) == 40, "KeyAssign is 40 bytes");
static_assert(offsetof(KeyAssign, nMatrixIndex) == 20);
static_assert(offsetof(KeyAssign, dwMacroID) == 24);
static_assert(offsetof(KeyAssign, stCombo) == 28);
static_assert(offsetof(KeyAssign, dwParameter) == 32);

// Whether a function id plays a macro (category 5, whatever the code): the
// one test for a macro button, wherever macros are looked up, written or
// exported.
constexpr bool IsMacroFunction(uint32_t funId) { return (funId >> 24) == 5; }

struct DpiLevel {
    int32_t X;
    int32_t Y;
    uint32_t Color; // red bits 0-7, green 8-15, blue 16-23
    int32_t bDisable;
};
static_assert(sizeof(DpiLevel) == 16, "DpiLevel is 16 bytes");

struct SwitchLighting {
    uint8_t Mode;
    uint8_t Parameter1;
    uint8_t Parameter2;
};

struct NormalLighting {
    uint16_t Mode;
    uint8_t LoopColo;
    uint8_t Parameter;
};

// Windows mouse settings carried by a profile.
enum SystemMouseSetting {
    kWheelLines = 0,      // -1 = one page per notch
    kDoubleClickTime = 1, // milliseconds
    kPointerSpeed = 2,    // 1..20
    kEnhancePrecision = 3,
    kMouseTrails = 4,
    kSystemMouseSettingCount = 5
};

struct ProfileFile {
    uint32_t dwMagic;                      // 0: ProfileMagic
    uint32_t dwID;                         // 4: 0 marks an empty slot
    uint8_t reserved8[520];                // 8
    char16_t szName[kProfileNameUnits];    // 528
    uint8_t reserved568[2];                // 568
    int16_t nSilentLevel;                  // 570
    uint8_t reserved572[36];               // 572
    int32_t nMode;                         // 608: 0, 1 or 2
    KeyAssign Keys[kModeCount][kKeyCount]; // 612: entry (m, k) at 612 + 400 m + 40 k
    uint32_t ReportRate[kModeCount];       // 1812: rate codes 0x125 .. 0x1000
    int32_t SystemMouse[kSystemMouseSettingCount]; // 1824
    int32_t bSeparateXY;                   // 1844
    DpiLevel Dpi[kDpiLevelCount];          // 1848
    SwitchLighting swRGB;                  // 1976
    uint8_t reserved1979;                  // 1979
    NormalLighting nrRGB;                  // 1980
    uint8_t ExtraLighting[3];              // 1984: copied to General bytes 96-98
    uint8_t reserved1987[33];              // 1987
    uint32_t dwSensorID;                   // 2020
    uint32_t GunColor[kGunCount];          // 2024
    uint8_t reserved2052[12];              // 2052
    uint32_t dwGunOptions;                 // 2064: bit 1 is a gun-page option
    uint8_t reserved2068[80];              // 2068
};

#pragma pack(pop)

static_assert(sizeof(ProfileFile) == 2148, "ProfileFile is 2148 bytes");
static_assert(offsetof(ProfileFile, szName) == 528);
static_assert(offsetof(ProfileFile, nSilentLevel) == 570);
static_assert(offsetof(ProfileFile, nMode) == 608);
static_assert(offsetof(ProfileFile, Keys) == 612);
static_assert(offsetof(ProfileFile, ReportRate) == 1812);
static_assert(offsetof(ProfileFile, SystemMouse) == 1824);
static_assert(offsetof(ProfileFile, bSeparateXY) == 1844);
static_assert(offsetof(ProfileFile, Dpi) == 1848);
static_assert(offsetof(ProfileFile, swRGB) == 1976);
static_assert(offsetof(ProfileFile, nrRGB) == 1980);
static_assert(offsetof(ProfileFile, ExtraLighting) == 1984);
static_assert(offsetof(ProfileFile, dwSensorID) == 2020);
static_assert(offsetof(ProfileFile, GunColor) == 2024);
static_assert(offsetof(ProfileFile, dwGunOptions) == 2064);

} // namespace vorla
