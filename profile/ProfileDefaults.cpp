/*
 * Builds fresh profile records and refills existing ones from the sensor definition and the
 * configuration. ApplyProfileDefaults clears reserved and device fields and loads the default key
 * table. It takes rates and DPI levels from the sensor config found through Config().Sensor,
 * lighting from pSensorCfg(), and system mouse, silent and gun values from Config().
 * ResetProfileForSensor redoes only the mode, keys, DPI levels and rates.
 */
#include "profile/ProfileDefaults.h"

#include "app/Log.h"
#include "app/TextTable.h"
#include "base/Utf.h"
#include "config/AppConfig.h"
#include "config/DefaultKeyTable.h"
#include "config/SensorCfg.h"
#include "macro/MacroList.h"
#include "performance/LightingModes.h"
#include "profile/ProfileCodec.h"

#include <cstring>

namespace vorla {

namespace {

// With no matching sensor, this returns leaving the levels as the caller cleared them. Y is never
// set here, so it stays at the zero both callers write first.
void DpiDefaults(ProfileFile& p) {
    const uint32_t sensor = uint32_t(Config().Sensor);
    const SensorCfg* def = FindSensorCfg(sensor);
    if (!def) return; // levels and sensor id stay zero
    for (int i = 0; i < kDpiLevelCount; ++i) {
        p.Dpi[i].X = int32_t(def->Dpi[i]);
        p.Dpi[i].Color = def->DpiColor[i];
        p.Dpi[i].bDisable = 0;
    }
    p.dwSensorID = sensor;
    p.bSeparateXY = 0;
}

// With no matching sensor, the rates keep their old values: zero after ApplyProfileDefaults, but
// the previous rates after ResetProfileForSensor.
void RateDefaults(ProfileFile& p) {
    if (const SensorCfg* def = FindSensorCfg(uint32_t(Config().Sensor)))
        for (int m = 0; m < kModeCount; ++m) p.ReportRate[m] = def->DefRate[m];
}

// The whole key table is copied in one go, so DefaultKeyTable() must provide at least sizeof
// p.Keys bytes.
void KeyDefaults(ProfileFile& p) { std::memcpy(p.Keys, DefaultKeyTable(), sizeof p.Keys); }

} // namespace

ProfileFile NewProfileRecord() {
    ProfileFile p{};
    p.dwMagic = ProfileMagic;
    // The profile id comes from the same generator that macro ids use.
    p.dwID = MakeNewMacroId();
    ApplyProfileDefaults(p);
    SetProfileName(p, "");
    return p;
}

void ApplyProfileDefaults(ProfileFile& p, const ProfileList* list) {
    std::memset(p.reserved8, 0, sizeof p.reserved8);
    std::memset(p.reserved568, 0, sizeof p.reserved568);
    p.nSilentLevel = 0;
    std::memset(p.reserved572, 0, sizeof p.reserved572);
    if (list) {
        // PositionOf returns 0 for a record outside the list, so such a record keeps its name; the
        // third profile gets the tc_msg35 text followed by "3", cut to 19 characters.
        if (const int position = list->PositionOf(&p))
            SetProfileName(p, Utf8Left(Text("tc_msg35") + std::to_string(position), 19));
    }
    p.nMode = 0;
    KeyDefaults(p);

    // Bytes 1812..2023: rates, system settings, DPI levels, lighting, sensor id.
    std::memset(p.ReportRate, 0, sizeof p.ReportRate);
    std::memset(p.SystemMouse, 0, sizeof p.SystemMouse);
    p.bSeparateXY = 0;
    std::memset(p.Dpi, 0, sizeof p.Dpi);
    p.swRGB = SwitchLighting{};
    p.reserved1979 = 0;
    p.nrRGB = NormalLighting{};
    std::memset(p.ExtraLighting, 0, sizeof p.ExtraLighting);
    std::memset(p.reserved1987, 0, sizeof p.reserved1987);
    p.dwSensorID = 0;
    RateDefaults(p);
    DpiDefaults(p);

    // Each lighting default is packed into 24 bits: bits 16 and up hold the mode, bits 8..15 the
    // next field, and the low byte the last. For example, 0x020105 gives mode 2, then 1, then 5.
    if (const SensorCfg* def = pSensorCfg()) {
        p.nrRGB.Mode = uint16_t(def->nrRGB >> 16);
        p.nrRGB.LoopColo = uint8_t(def->nrRGB >> 8);
        p.nrRGB.Parameter = uint8_t(def->nrRGB);
        p.swRGB.Mode = uint8_t(def->swRGB >> 16);
        p.swRGB.Parameter1 = uint8_t(def->swRGB >> 8);
        p.swRGB.Parameter2 = uint8_t(def->swRGB);
    }
    p.SystemMouse[kWheelLines] = 3;
    p.SystemMouse[kDoubleClickTime] = 550;
    p.SystemMouse[kPointerSpeed] = 10;
    p.SystemMouse[kEnhancePrecision] = Config().EnhancePrecision;
    p.SystemMouse[kMouseTrails] = 0;
    // Bits 24..27 of Jingmo give the silent level, so 0x05000000 sets it to 5; a zero Jingmo
    // leaves the 0 set above.
    if (Config().Jingmo) p.nSilentLevel = int16_t((uint32_t(Config().Jingmo) >> 24) & 0xF);
    for (int i = 0; i < kGunCount; ++i) p.GunColor[i] = Config().GunColor[i];
    LogProfile(p);
}

void ResetProfileForSensor(ProfileFile& p) {
    // Unlike ApplyProfileDefaults, this does not zero the report rates first.
    p.nMode = 0;
    KeyDefaults(p);
    std::memset(p.Dpi, 0, sizeof p.Dpi);
    p.dwSensorID = 0;
    DpiDefaults(p);
    RateDefaults(p);
}

void AppendDefaultProfiles(ProfileList& list) {
    // The name is set here directly because the record is not in the list yet, so PositionOf could
    // not find it.
    for (int i = 1; i <= kProfileCount; ++i) {
        ProfileFile p = NewProfileRecord();
        SetProfileName(p, Utf8Left(Text("tc_msg35") + std::to_string(i), 19));
        list.Add(p);
    }
}

void LogProfile(const ProfileFile& p) {
    LogPrint("-------------Cfg---------------");
    LogPrint("ReportRate = 0x%x", p.ReportRate[0]);
    // Six DPI levels are always logged, whatever kDpiLevelCount is.
    for (int i = 0; i < 6; ++i)
        LogPrint("DPI[%d]: X=%d, Y=%d, Color=0x%06x, bDisable=%d", i, p.Dpi[i].X, p.Dpi[i].Y, p.Dpi[i].Color,
                 p.Dpi[i].bDisable);
    LogPrint("nrRGB.Mode= %d (%s), nrRGB.LoopColo= %d, nrRGB.Parameter= %d", p.nrRGB.Mode,
             NormalLightingName(p.nrRGB.Mode), p.nrRGB.LoopColo, p.nrRGB.Parameter);
    LogPrint("swRGB.Mode= %d (%s), swRGB.Parameter1= %d, swRGB.Parameter2= %d", p.swRGB.Mode,
             SwitchLightingName(p.swRGB.Mode), p.swRGB.Parameter1, p.swRGB.Parameter2);
}

} // namespace vorla
