// Button function ids: bits 24-31 the category, bits 0-23 the code. Whether
// an id plays a macro (category 5) is IsMacroFunction (profile/ProfileRecord.h).
#pragma once

#include <cstdint>

namespace vorla {

// Splits a 32-bit button function id into its category (the top byte) and its 24-bit code, and
// names the categories and ids the function table uses. For example, kFunDpiUp 0x080000A8 has
// category 8 (special) and code 0xA8.
constexpr uint32_t FunCategory(uint32_t id) { return id >> 24; }
constexpr uint32_t FunCode(uint32_t id) { return id & 0xFFFFFF; }

enum FunctionCategoryId : uint32_t {
    kCatMouse = 0x01,
    kCatKey = 0x02,
    kCatApp = 0x03,
    kCatMedia = 0x04,
    kCatSpecial = 0x08,
    kCatExtended = 0x0B,
};

// Some codes recur under several categories: 0x17 is both 0x01000017 and 0x08000017. FunctionRowOf
// falls back to matching by code alone, so a new id that repeats an earlier row's code takes that
// row's label unless its category is handled first.
enum FunctionId : uint32_t {
    kFunLeft = 0x01000011,
    kFunMiddle = 0x01000012,
    kFunRight = 0x01000013,
    kFunForward = 0x01000014,
    kFunBack = 0x01000015,
    kFunDoubleClick = 0x01000016,
    kFunThreeClick = 0x01000017,
    kFunRightDoubleClick = 0x01000018,
    kFunSingleKey = 0x020000A0,
    kFunCombo = 0x020000A1,
    kFunMail = 0x03000030,
    kFunCalculator = 0x03000031,
    kFunMyComputer = 0x03000032,
    kFunWebSearch = 0x03000033,
    kFunWebHome = 0x03000034,
    kFunWebBack = 0x03000035,
    kFunWebForward = 0x03000036,
    kFunWebStop = 0x03000037,
    kFunWebRefresh = 0x03000038,
    kFunWebFavourites = 0x03000039,
    kFunMediaParent = 0x04000000,
    kFunMediaPlayer = 0x04000021,
    kFunPlayPause = 0x04000022,
    kFunStop = 0x04000023,
    kFunPrevTrack = 0x04000024,
    kFunNextTrack = 0x04000025,
    kFunVolumeUp = 0x04000026,
    kFunVolumeDown = 0x04000027,
    kFunMute = 0x04000028,
    kFunMacro = 0x05000000,
    kFunDpiParent = 0x08000000,
    kFunThreeClick8 = 0x08000017,
    kFunOff = 0x080000A2,
    kFunShift = 0x080000A3,
    kFunFire = 0x080000A4,
    kFunSniper = 0x080000A6,
    kFunLighting = 0x080000A7,
    kFunDpiUp = 0x080000A8,
    kFunDpiDown = 0x080000A9,
    kFunDpiCycle = 0x080000AA,
    kFunModeSwitch = 0x080000AB,
    kFunRateSwitch = 0x080000AC,
    kFunCustom = 0x080000AD,
    kFunLightingSwitch = 0x080000AE,
    kFunGun = 0x080000C0,
    kFunGun2 = 0x080000C2,
    // An extended id is this base plus the key index; the table has rows for indices 0..4.
    kFunExtended = 0x0B000000,
};

} // namespace vorla
