/*
 * Writes a profile to the mouse in one pass through the driver. It reads the General block,
 * refuses a mouse whose sensor is not the configured one, and patches the block with
 * PatchGeneralData before sending it back. Where the product switches modes by command, it then
 * sends the mode report and applies the desktop mouse settings. It builds each mode's button
 * words, lets AssignMacroBuffers fill the macro part of the matrix block, and sends that block.
 * Every path that reaches the end label clears g_bRestore and each macro record's buffer ID,
 * whatever the result.
 */
#include "device/WriteProfile.h"

#include "app/Log.h"
#include "config/AppConfig.h"
#include "config/DefaultKeyTable.h"
#include "config/SensorCatalogue.h"
#include "config/SensorCfg.h"
#include "config/SensorChips.h"
#include "device/ApplyChecks.h"
#include "device/ButtonWords.h"
#include "device/DeviceState.h"
#include "device/USBDriver.h"
#include "macro/MacroList.h"
#include "performance/DpiLevels.h"
#include "platform/Clock.h"
#include "platform/UserDialogs.h"
#include "resources/SystemMouseSettings.h"

#include <cstdio>
#include <cstring>

namespace vorla {

namespace {

// Size of the local General buffer: the larger of the two lengths GeneralDataLength gives (153, or
// 175 for firmware family 15).
constexpr size_t kMaxGeneral = 175;

// X and Y are written separately only when the profile asks for it and the configured sensor
// supports it; either alone gives one byte per level.
bool SeparateXY(const ProfileFile& profile) {
    return profile.bSeparateXY != 0 && SensorHasSeparateXY(uint32_t(Config().Sensor));
}

void LogWords(const ModeWords (&words)[kModeCount], bool headers) {
    for (int m = 0; m < kModeCount; ++m) {
        if (headers) LogPrint("-------KeyMode%d", m + 1);
        for (int i = 0; i < kKeyCount; ++i) LogPrint("Matrix[%d][%d] = 0x%08x", m, i, words[m][size_t(i)]);
    }
}

} // namespace

// Works in place and checks everything before writing. An out-of-range mode or a rate code that
// RateCodeToDevice maps to 0 returns false with the block untouched. Byte 7 gets the rate in its
// high nibble and keeps its low nibble: rate 3 with g[7] = 0x25 gives 0x35.
bool PatchGeneralData(const ProfileFile& profile, uint8_t* g, size_t length) {
    const AppConfig& cfg = Config();
    if (profile.nMode < 0 || profile.nMode >= kModeCount) return false;
    const int rate = RateCodeToDevice(profile.ReportRate[profile.nMode]);
    if (rate == 0) return false;

    // Report rate of the current mode.
    g[7] = uint8_t((rate << 4) | (g[7] & 0x0F));

    // Lighting.
    if (profile.nrRGB.Mode != 1 || g_bRestore) g[89] = 0;
    // nrRGB's mode goes in the low nibble and swRGB's mode in the high one.
    g[92] = uint8_t((profile.nrRGB.Mode & 0x0F) | (profile.swRGB.Mode << 4));
    g[93] = profile.swRGB.Parameter1;
    g[94] = profile.swRGB.Parameter2;
    g[95] = uint8_t((profile.nrRGB.LoopColo & 0x0F) | (profile.nrRGB.Parameter << 4));
    std::memcpy(g + 96, profile.ExtraLighting, 3);
    LogHexDump(g + 89, 23, 32, "LED: ");

    // DPI levels in use: values, colours, the current position and the X/Y mode.
    const int levels = DpiLevelsInUse(pSensorCfg());
    const uint32_t sensor = uint32_t(cfg.Sensor);
    const bool separate = SeparateXY(profile);
    // All 16 level bytes start as 0x80, the bit a disabled level also carries, so slots past
    // `levels` read as disabled.
    std::memset(g + 73, 0x80, 16);
    int enabled = 0, position = 0;
    const int current = g_nCurDpiLevel;
    // Separate X/Y takes two bytes per level, else one. `position` counts the enabled levels up to
    // and including the current one. Example: four levels, level 1 disabled, current 2: enabled =
    // 3, position = 2, so g[70] = 0x23.
    for (int i = 0; i < levels; ++i) {
        const DpiLevel& level = profile.Dpi[i];
        const uint8_t off = level.bDisable ? 0x80 : 0x00;
        const uint8_t x = uint8_t((DpiToHardwareCode(sensor, uint32_t(level.X)) & 0x7F) | off);
        if (separate) {
            g[73 + 2 * i] = x;
            g[74 + 2 * i] = uint8_t((DpiToHardwareCode(sensor, uint32_t(level.Y)) & 0x7F) | off);
        } else {
            g[73 + i] = x;
        }
        // Each colour takes three bytes, lowest byte first.
        g[99 + 3 * i] = uint8_t(level.Color);
        g[100 + 3 * i] = uint8_t(level.Color >> 8);
        g[101 + 3 * i] = uint8_t(level.Color >> 16);
        if (!level.bDisable) {
            ++enabled;
            if (i <= current) ++position;
        }
    }
    // `enabled % 16` keeps the count inside the low nibble.
    g[70] = uint8_t(((position & 0x0F) << 4) | (enabled % 16));
    // Only the low nibble changes; the high nibble is the one WriteProfile reads as the mouse's
    // sensor.
    g[71] = uint8_t((g[71] & 0xF0) | (separate ? 1 : 0));
    LogHexDump(g + 70, 19, 32, "DPI: ");

    // Gun data (firmware family 15) and the silent level.
    if (cfg.FW15 && length >= 175) {
        g[153] = uint8_t((profile.dwGunOptions >> 1) & 1);
        for (int i = 0; i < kGunCount; ++i) {
            g[154 + 3 * i] = uint8_t(profile.GunColor[i]);
            g[155 + 3 * i] = uint8_t(profile.GunColor[i] >> 8);
            g[156 + 3 * i] = uint8_t(profile.GunColor[i] >> 16);
        }
    }
    if (cfg.Jingmo != 0) {
        // The low byte of Jingmo is the offset of the silent level; an offset past the block is
        // logged and not written.
        const size_t at = size_t(cfg.Jingmo & 0xFF);
        if (at < length) g[at] = uint8_t(profile.nSilentLevel & 0xFF);
        else LogPrint("Jingmo byte %u is beyond the General block", unsigned(at));
    }
    return true;
}

// Empty unless the driver's last transfer timed out.
std::string WriteFailureDetail(const CUSBDriver& driver) {
    if (driver.TimedOutAfter() <= 0) return std::string();
    return "the mouse did not answer within " + std::to_string(driver.TimedOutAfter()) + " s";
}

bool WriteProfile(ProfileFile* profile, HWND progress, CUSBDriver* driver, UINT progressMessage,
                  std::vector<SystemMouseParam>* desktopFailed) {
    const AppConfig& cfg = Config();
    const bool goWithNoDev = cfg.GoWithNoDev != 0;

    // 1.
    if (!profile || profile->dwID == 0 || !driver || (!driver->IsOpen() && !goWithNoDev)) return false;

    // 2. A window that is gone gets nothing; the write goes on.
    if (!PostMessage(progress, progressMessage, 20, 0)) {
        LogPrint("hWnd is invalidate");
        progress = nullptr;
    }

    bool ok = true;
    const size_t length = GeneralDataLength();
    uint8_t general[kMaxGeneral] = {};
    uint8_t matrix[kMatrixDataLength] = {};
    ModeWords words[kModeCount];

    // With GoWithNoDev a failed step leaves `ok` true, so the caller's `goto end` is not taken and
    // the write goes on.
    auto fail = [&](bool stepOk) {
        if (!stepOk && !goWithNoDev) ok = false;
        return ok;
    };

    // 3, 4.
    const bool read = driver->GetCommand(kReportGeneral, length, general, driver->m_hGeneral);
    // A failed read leaves `general` all zero, and under GoWithNoDev the write continues with it.
    if (!read) LogPrint("Get general data error, err=0x%x", unsigned(driver->LastError()));
    if (!fail(read)) goto end;
    LogHexDump(general, length, 10, "General(Load): ");

    // 5. The sensor the mouse carries must be the configured one.
    {
        // The sensor is the high nibble of byte 71. This refusal returns directly, not through
        // `end`, so it clears g_bRestore itself and the macro buffer IDs are left as they are.
        const uint32_t dev = GetSenosr(general[71] >> 4);
        if (dev != uint32_t(cfg.Sensor) && !goWithNoDev) {
            char text[64];
            std::snprintf(text, sizeof(text), "Sensor unmatch: dev=0x%04x, cfg=0x%04x", dev, unsigned(cfg.Sensor));
            Dialogs().SystemBox(text, "Error");
            // The restore form must not outlive this write.
            g_bRestore = false;
            return false;
        }
    }

    // 6-9.
    if (!PatchGeneralData(*profile, general, length)) {
        // PatchGeneralData also fails for a mode out of range, so the index is checked before the
        // rate is read for the log.
        LogPrint("WriteProfile: report rate 0x%x is not one of the four", profile->nMode >= 0 && profile->nMode < kModeCount
                                                                                 ? profile->ReportRate[profile->nMode]
                                                                                 : 0u);
        ok = false;
        goto end;
    }

    // 10, 11.
    LogHexDump(general, length, 10, "General(Save): ");
    SleepMs(20);
    {
        const bool sent = driver->SendCommand(kReportGeneral, length, general, driver->m_hGeneral);
        if (!sent) LogPrint("Set general data error, err=0x%x", unsigned(driver->LastError()));
        if (!fail(sent)) goto end;
    }
    SleepMs(30);

    // 12. The mode report.
    if (ModesSwitchByCommand(cfg)) {
        PinModeTwoRate(cfg, *profile);
        // The level sent is the position nibble the patch wrote into g[70]; the mode is sent
        // counted from 1.
        const uint8_t level = uint8_t(general[70] >> 4);
        const bool sent = driver->SetMode(profile->nMode + 1, &level, profile->ReportRate[0], profile->ReportRate[1],
                                          profile->ReportRate[2], g_bRestore);
        if (!sent) LogPrint("SetMode, err=0x%x", unsigned(driver->LastError()));
        if (!fail(sent)) goto end;
        SleepMs(20);
    }

    // 13.
    ApplySystemMouseSettings(profile->SystemMouse, desktopFailed);

    // 14-16. Button words, then the macro buffers.
    for (int m = 0; m < kModeCount; ++m) {
        LogPrint("-------KeyMode%d", m + 1);
        // Each mode's words come from its keys and the default key table, and are logged before
        // AssignMacroBuffers runs.
        words[m] = BuildModeWords(profile->Keys[m], DefaultKeyTable());
        for (int i = 0; i < kKeyCount; ++i) LogPrint("Matrix[%d][%d] = 0x%08x", m, i, words[m][size_t(i)]);
    }
    PostMessage(progress, progressMessage, 70, 0);
    AssignMacroBuffers(*profile, words, matrix);
    LogPrint("-------After convert over--------");
    // Logged again after the macro buffers are assigned, this time without mode headers.
    LogWords(words, false);

    // 17. Mode, the thirty words, the identity code just read.
    matrix[1024] = uint8_t(profile->nMode + 1);
    // Each mode takes 40 bytes from 1025, each key four bytes lowest first. Mode 1, key 2 lands at
    // 1025 + 40 + 8 = 1073. With ModeSWBySw every mode slot holds the current mode's words.
    for (int m = 0; m < kModeCount; ++m) {
        const ModeWords& source = cfg.ModeSWBySw != 0 ? words[profile->nMode] : words[m];
        for (int i = 0; i < kKeyCount; ++i) {
            const uint32_t w = source[size_t(i)];
            uint8_t* p = matrix + 1025 + 40 * m + 4 * i;
            p[0] = uint8_t(w);
            p[1] = uint8_t(w >> 8);
            p[2] = uint8_t(w >> 16);
            p[3] = uint8_t(w >> 24);
        }
    }
    // Bytes 147..152 of the General block read from the mouse fill 1145..1150, the last six of the
    // 1151-byte block.
    std::memcpy(matrix + 1145, general + 147, 6);
    LogPrint("Matrix_Data:");
    LogHexDump(matrix, kMatrixDataLength, 32, nullptr);

    // 18.
    {
        // The key matrix goes on its own interface handle, m_hDevice, as report 6.
        const bool sent = driver->SendCommand(kReportMatrix, kMatrixDataLength, matrix, driver->m_hDevice);
        if (!sent) LogPrint("Set mode1 matrix error, err=0x%x", unsigned(driver->LastError()));
        if (!fail(sent)) goto end;
    }

    // 19.
    if (progress) {
        PostMessage(progress, progressMessage, 100, 0);
        SleepMs(500);
    }

// Reached on success and on every failure after the first read; the refusals at the first check
// and the sensor check return before this.
end:
    // 20.
    g_bRestore = false;
    for (const auto& record : MacroList()) record->Macro_Buffer_ID = 0;
    return ok;
}

} // namespace vorla
