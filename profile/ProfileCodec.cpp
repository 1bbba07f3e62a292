/*
 * Converts a ProfileFile and its KeyAssign entries to and from fixed little-endian bytes at
 * hard-coded offsets, one field at a time, so the bytes do not depend on struct padding or host
 * byte order. Reserved areas are copied verbatim in both directions, so unknown bytes survive a
 * decode and re-encode. The name helpers convert the UTF-16 name field to and from UTF-8.
 */
#include "profile/ProfileCodec.h"

#include "base/Bytes.h"
#include "base/Utf.h"

#include <cstring>

namespace vorla {

// Each key takes 40 bytes: the function id at 0, four label ints at 4..19, the matrix index at 20,
// then macro id, combo, parameter and reserved at 24, 28, 32 and 36.
void EncodeKeyAssign(const KeyAssign& k, uint8_t* out) {
    StoreU32(out + 0, k.dwFunID);
    for (int i = 0; i < 4; ++i) StoreI32(out + 4 + 4 * i, k.rcLabel[i]);
    StoreI32(out + 20, k.nMatrixIndex);
    StoreU32(out + 24, k.dwMacroID);
    StoreU32(out + 28, k.stCombo);
    StoreU32(out + 32, k.dwParameter);
    StoreU32(out + 36, k.dwReserved);
}

KeyAssign DecodeKeyAssign(const uint8_t* in) {
    KeyAssign k{};
    k.dwFunID = LoadU32(in + 0);
    for (int i = 0; i < 4; ++i) k.rcLabel[i] = LoadI32(in + 4 + 4 * i);
    k.nMatrixIndex = LoadI32(in + 20);
    k.dwMacroID = LoadU32(in + 24);
    k.stCombo = LoadU32(in + 28);
    k.dwParameter = LoadU32(in + 32);
    k.dwReserved = LoadU32(in + 36);
    return k;
}

void EncodeProfile(const ProfileFile& p, uint8_t* out) {
    // The whole record is zeroed first, so any byte that no field below covers is written as zero.
    std::memset(out, 0, kProfileRecordSize);
    StoreU32(out + 0, p.dwMagic);
    StoreU32(out + 4, p.dwID);
    std::memcpy(out + 8, p.reserved8, sizeof p.reserved8);
    // The name is stored as 16-bit units starting at byte 528.
    for (int i = 0; i < kProfileNameUnits; ++i) StoreU16(out + 528 + 2 * i, p.szName[i]);
    std::memcpy(out + 568, p.reserved568, sizeof p.reserved568);
    StoreI16(out + 570, p.nSilentLevel);
    std::memcpy(out + 572, p.reserved572, sizeof p.reserved572);
    StoreI32(out + 608, p.nMode);
    for (int m = 0; m < kModeCount; ++m)
        for (int k = 0; k < kKeyCount; ++k) EncodeKeyAssign(p.Keys[m][k], out + 612 + 400 * m + 40 * k);
    for (int m = 0; m < kModeCount; ++m) StoreU32(out + 1812 + 4 * m, p.ReportRate[m]);
    for (int i = 0; i < kSystemMouseSettingCount; ++i) StoreI32(out + 1824 + 4 * i, p.SystemMouse[i]);
    StoreI32(out + 1844, p.bSeparateXY);
    for (int i = 0; i < kDpiLevelCount; ++i) {
        // Each DPI level takes 16 bytes: X, Y, colour and the disable flag, four bytes each.
        uint8_t* d = out + 1848 + 16 * i;
        StoreI32(d + 0, p.Dpi[i].X);
        StoreI32(d + 4, p.Dpi[i].Y);
        StoreU32(d + 8, p.Dpi[i].Color);
        StoreI32(d + 12, p.Dpi[i].bDisable);
    }
    // Single-byte fields are written directly and need no byte-order handling.
    out[1976] = p.swRGB.Mode;
    out[1977] = p.swRGB.Parameter1;
    out[1978] = p.swRGB.Parameter2;
    out[1979] = p.reserved1979;
    // The normal lighting mode is 16 bits wide, unlike the one-byte switch lighting mode.
    StoreU16(out + 1980, p.nrRGB.Mode);
    out[1982] = p.nrRGB.LoopColo;
    out[1983] = p.nrRGB.Parameter;
    std::memcpy(out + 1984, p.ExtraLighting, sizeof p.ExtraLighting);
    std::memcpy(out + 1987, p.reserved1987, sizeof p.reserved1987);
    StoreU32(out + 2020, p.dwSensorID);
    for (int i = 0; i < kGunCount; ++i) StoreU32(out + 2024 + 4 * i, p.GunColor[i]);
    std::memcpy(out + 2052, p.reserved2052, sizeof p.reserved2052);
    StoreU32(out + 2064, p.dwGunOptions);
    std::memcpy(out + 2068, p.reserved2068, sizeof p.reserved2068);
}

// Reads the same offsets that EncodeProfile writes, so `in` must hold at least kProfileRecordSize
// bytes.
ProfileFile DecodeProfile(const uint8_t* in) {
    ProfileFile p{};
    p.dwMagic = LoadU32(in + 0);
    p.dwID = LoadU32(in + 4);
    std::memcpy(p.reserved8, in + 8, sizeof p.reserved8);
    // Each 16-bit unit becomes one char16_t, with no check of UTF-16 validity at this step.
    for (int i = 0; i < kProfileNameUnits; ++i) p.szName[i] = char16_t(LoadU16(in + 528 + 2 * i));
    std::memcpy(p.reserved568, in + 568, sizeof p.reserved568);
    p.nSilentLevel = LoadI16(in + 570);
    std::memcpy(p.reserved572, in + 572, sizeof p.reserved572);
    p.nMode = LoadI32(in + 608);
    for (int m = 0; m < kModeCount; ++m)
        for (int k = 0; k < kKeyCount; ++k) p.Keys[m][k] = DecodeKeyAssign(in + 612 + 400 * m + 40 * k);
    for (int m = 0; m < kModeCount; ++m) p.ReportRate[m] = LoadU32(in + 1812 + 4 * m);
    for (int i = 0; i < kSystemMouseSettingCount; ++i) p.SystemMouse[i] = LoadI32(in + 1824 + 4 * i);
    p.bSeparateXY = LoadI32(in + 1844);
    for (int i = 0; i < kDpiLevelCount; ++i) {
        const uint8_t* d = in + 1848 + 16 * i;
        p.Dpi[i].X = LoadI32(d + 0);
        p.Dpi[i].Y = LoadI32(d + 4);
        p.Dpi[i].Color = LoadU32(d + 8);
        p.Dpi[i].bDisable = LoadI32(d + 12);
    }
    p.swRGB.Mode = in[1976];
    p.swRGB.Parameter1 = in[1977];
    p.swRGB.Parameter2 = in[1978];
    p.reserved1979 = in[1979];
    p.nrRGB.Mode = LoadU16(in + 1980);
    p.nrRGB.LoopColo = in[1982];
    p.nrRGB.Parameter = in[1983];
    std::memcpy(p.ExtraLighting, in + 1984, sizeof p.ExtraLighting);
    std::memcpy(p.reserved1987, in + 1987, sizeof p.reserved1987);
    p.dwSensorID = LoadU32(in + 2020);
    for (int i = 0; i < kGunCount; ++i) p.GunColor[i] = LoadU32(in + 2024 + 4 * i);
    std::memcpy(p.reserved2052, in + 2052, sizeof p.reserved2052);
    p.dwGunOptions = LoadU32(in + 2064);
    std::memcpy(p.reserved2068, in + 2068, sizeof p.reserved2068);
    return p;
}

// The conversion is bounded by kProfileNameUnits, so a name field without a terminator still stops
// at the field's end.
std::string ProfileName(const ProfileFile& profile) { return Utf16ToUtf8(profile.szName, kProfileNameUnits); }

void SetProfileName(ProfileFile& profile, const std::string& name) {
    StoreUtf16Field(profile.szName, kProfileNameUnits, name);
}

} // namespace vorla
