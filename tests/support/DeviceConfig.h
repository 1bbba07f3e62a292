// A small product configuration for device tests: section OPT with the
// device keys a test names, and one sensor definition (0x3050 unless the
// test gives another), loaded through the real configuration reader.
#pragma once

#include "app/Log.h"
#include "config/Configuration.h"
#include "config/DefaultKeyTable.h"
#include "config/IniFile.h"
#include "platform/RecordingDialogs.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace testsupport {

// Eight buttons in mode 1: left, right, middle, forward, back, DPI up, down,
// cycle; mode 2 puts a mode switch on button 8, mode 3 a report-rate switch.
inline std::string SensorSection(int sensorId = 0x3050, const std::string& dpi = "750,1000,1500,2000,3000,4000",
                                 int levels = 6) {
    std::string s = "[SENSOR_1]\nSensor=" + std::to_string(sensorId) + "\nDEFLEVEL=1\nDM=" +
                    std::to_string(levels) + "\nDPI=" + dpi + "\nMDNUM=9\nKM=16\n";
    const char* common[] = {"1,11,0,1", "1,13,0,2", "1,12,0,3", "1,14,0,4", "1,15,0,5", "8,A8,0,6", "8,A9,0,7"};
    const char* eighth[] = {"8,AA,0,8", "8,AB,0,8", "8,AC,0,8"};
    for (int m = 1; m <= 3; ++m) {
        for (int k = 1; k <= 7; ++k) s += "K" + std::to_string(k) + "_" + std::to_string(m) + "=" + common[k - 1] + "\n";
        s += "K8_" + std::to_string(m) + "=" + eighth[m - 1] + "\n";
    }
    return s;
}

// `opt` holds extra OPT lines ("FW=15\nZQ5730=1\n"); later keys of the same
// name are ignored by the reader, so the test's lines come first.
inline void LoadDeviceConfig(const std::string& opt, const std::string& sensors = SensorSection(),
                             int sensorId = 0x3050) {
    vorla::IniFile ini;
    ini.Parse("[OPT]\n" + opt + "Sensor=" + std::to_string(sensorId) + "\nMacProtocol=1\n" + sensors);
    ASSERT_TRUE(vorla::LoadConfiguration(ini));
    ASSERT_TRUE(vorla::BuildDefaultKeyTable());
}

} // namespace testsupport
