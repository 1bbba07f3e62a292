/*
 * Turns one packed device event into a DeviceEventView; wParam carries four bytes, with b1 in the
 * lowest. The caption comes from PopByte1: with 1 it names a mode, with 2 it names the report rate
 * taken from b1. The low nibble of b2 is a 1-based position among the enabled DPI levels, and it
 * is mapped back to a level index in the profile. That level's X value, plus Y for sensors with
 * separate axes, becomes the popup values. The view stays ignored when b2 is zero, when the
 * profile, the sensor or the open device is missing, or when no enabled level matches.
 */
#include "device/DeviceEvent.h"

#include "app/Log.h"
#include "app/TextTable.h"
#include "base/Utf.h"
#include "config/AppConfig.h"
#include "config/ModeNames.h"
#include "config/SensorCfg.h"
#include "config/SensorChips.h"
#include "performance/DpiLevels.h"

#include <cstdio>

namespace vorla {

namespace {

// Every text in the view passes through Line, so no popup line is longer than this.
constexpr size_t kLineChars = 29;

std::string Line(const std::string& text) { return Utf8Left(text, kLineChars); }

std::string Format(const char* format, int value) {
    char buf[64];
    std::snprintf(buf, sizeof(buf), format, value);
    return buf;
}

} // namespace

DeviceEventView OnDeviceBehavior(WPARAM wParam, const ProfileFile* profile, const SensorCfg* sensor, bool deviceOpen) {
    const AppConfig& cfg = Config();
    const int b1 = int(wParam & 0xFF), b2 = int((wParam >> 8) & 0xFF);
    const int b3 = int((wParam >> 16) & 0xFF), b4 = int((wParam >> 24) & 0xFF);
    DeviceEventView view;

    // 1-3.
    LogPrint("OnDeviceBehavior  Buffer= %x %x %x %x, nPopByte1=%d", b1, b2, b3, b4, cfg.PopByte1);
    if (b2 == 0) return view;
    if (!profile || !sensor || !deviceOpen) {
        LogPrint("return.  pFile=0x%lx, pSensorCfg=0x%lx", static_cast<unsigned long>(reinterpret_cast<uintptr_t>(profile)),
                 static_cast<unsigned long>(reinterpret_cast<uintptr_t>(sensor)));
        return view;
    }

    // 4. The caption line.
    int modeChange = -1;
    if (cfg.PopByte1 == 1) {
        // With ModeSWBySw set, the caption names the profile's own mode and no mode change is
        // requested. Otherwise b1 is a 1-based mode number, looked up in the firmware family's
        // name table, and becomes modeChange.
        if (cfg.ModeSWBySw != 0) {
            // The mode the profile is in, by its plain name whatever the firmware.
            if (const char* key = ModeNameKey(false, profile->nMode)) view.caption = Line(Text(key));
        } else if (const char* key = ModeNameKey(cfg.FW15, b1 - 1)) {
            view.caption = Line(Text(key));
            modeChange = b1 - 1;
        }
    } else if (cfg.PopByte1 == 2) {
        static const char* kRates[] = {"125 %s", "250 %s", "500 %s", "1000 %s"};
        // Rate numbers 1 to 4 select 125 to 1000; any other b1 leaves the caption empty.
        if (b1 >= 1 && b1 <= 4) {
            char buf[64];
            std::snprintf(buf, sizeof(buf), kRates[b1 - 1], Text("tc_hz").c_str());
            view.caption = Line(buf);
        }
    }

    // 5, 6. The reported level: position among the enabled levels in use.
    const int position = b2 & 0x0F;
    if (position == 0) return view;
    const int levels = DpiLevelsInUse(sensor);
    int counted = 0, level = -1;
    // Example: four levels in use, level 1 disabled, position 2. counted reaches 2 at i = 2, so
    // level 2 (DPI-3) is reported.
    for (int i = 0; i < levels; ++i) {
        if (profile->Dpi[i].bDisable == 0) ++counted;
        if (profile->Dpi[i].bDisable == 0 && counted == position) {
            level = i;
            break;
        }
    }
    if (level < 0) return view;

    // 7-10.
    view.ignored = false;
    view.level = level;
    view.title = Line(Format("DPI-%d", level + 1));
    if (SensorHasSeparateXY(sensor->dwSensorID)) {
        view.values.push_back(Line(Format("X %d", profile->Dpi[level].X)));
        view.values.push_back(Line(Format("Y %d", profile->Dpi[level].Y)));
    } else {
        view.values.push_back(Line(Format("%d", profile->Dpi[level].X)));
    }
    view.showPopup = cfg.Pop != 0;
    // A mode switch is requested only when it differs from the profile's mode and the sensor has
    // more than one mode.
    if (modeChange >= 0 && modeChange != profile->nMode && sensor->nModeCount > 1) view.switchToMode = modeChange;
    return view;
}

} // namespace vorla
