// Helpers of the configuration tests: cfg.ini text held in the test, and the
// message boxes the reading shows, in order.
#pragma once

#include "config/Configuration.h"
#include "config/IniFile.h"
#include "platform/RecordingDialogs.h"
#include "platform/UserDialogs.h"

#include <string>
#include <vector>

namespace vorla::testing {

// The smallest configuration that loads without a message.
constexpr const char* kQuietOpt = "[OPT]\nMacProtocol=1\nappdir=Vorla\n";
constexpr const char* kQuietSensor = "[SENSOR_1]\nSensor=12368\n";

inline IniFile Ini(const std::string& text) {
    IniFile ini;
    ini.Parse(text);
    return ini;
}

// Records every box while it lives; Boxes() gives "Caption: text" in order.
class BoxRecorder {
public:
    BoxRecorder() { SetDialogs(&m_dialogs); }
    ~BoxRecorder() { SetDialogs(nullptr); }
    std::vector<std::string> Boxes() const {
        std::vector<std::string> out;
        for (const RecordedBox& b : m_dialogs.Boxes()) out.push_back(b.caption + ": " + b.text);
        return out;
    }
    void Clear() { m_dialogs.Clear(); }

private:
    RecordingDialogs m_dialogs;
};

using Boxes = std::vector<std::string>;

} // namespace vorla::testing
