/*
 * Reads and switches the session start entry, which is keyed by the configuration's appdir.
 * Turning it on registers this executable with the tray argument under the product's title;
 * turning it off removes the entry. Both outcomes are logged, and a failure fills the user's
 * message from the text table, or from the English fallback, with the reason.
 */
#include "start/SessionStartSwitch.h"

#include "app/Log.h"
#include "app/TextTable.h"
#include "config/AppConfig.h"
#include "device/DeviceAccess.h"
#include "platform/KnownFolders.h"
#include "platform/SessionStart.h"

namespace vorla {

bool SessionStartIsOn() { return !SessionStartCommand(Config().appdir).empty(); }

bool SwitchSessionStart(bool on, std::string& message) {
    const AppConfig& c = Config();
    std::string reason;
    const bool done = on ? SetSessionStart(c.appdir, c.Title, {ExecutablePath(), kTrayArgument}, reason)
                         : RemoveSessionStart(c.appdir, reason);
    if (done) {
        LogPrint("Start with the session %s: %s", on ? "on" : "off", SessionStartPlace(c.appdir).c_str());
        return true;
    }
    LogPrint("Start with the session not changed: %s", reason.c_str());
    const std::string& text = Text("tc_session_start_failed");
    message = FillPlaceholders(text.empty() ? kSessionStartFailedText : text, {reason});
    return false;
}

} // namespace vorla
