// Decoding of one device event (input report 7, bytes 1-4 as wParam) into
// what the main window shows and does: the popup texts, a mode change to
// follow on the button page, the DPI level to highlight.
#pragma once

#include "platform/Message.h"
#include "record/ProfileRecord.h"

#include <string>
#include <vector>

namespace vorla {

struct SensorCfg;

struct DeviceEventView {
    bool ignored = true;             // nothing to show or do
    std::string caption;             // the popup's caption line (may be empty)
    std::string title;               // "DPI-%d"
    std::vector<std::string> values; // "X %d", "Y %d" or "%d"
    bool showPopup = false;          // Pop is set and a level was found
    int switchToMode = -1;           // mode index 0..2 for the button page, -1: none
    int level = -1;                  // level index 0..7 to highlight, -1: none
};

// `deviceOpen`: the key matrix interface is open. Logs as the handler does.
DeviceEventView OnDeviceBehavior(WPARAM wParam, const ProfileFile* profile, const SensorCfg* sensor, bool deviceOpen);

} // namespace vorla
