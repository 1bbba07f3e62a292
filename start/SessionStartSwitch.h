// The start with the session as the tray menu switches it: under the
// product's name (its data folder's name, `appdir`), listed with its title,
// starting this very program hidden in the notification area (--tray).
#pragma once

#include <string>

namespace vorla {

// Whether the session starts the product (whichever copy of the program its
// entry names: the menu shows the entry's state).
bool SessionStartIsOn();

// Turns the start with the session on (this program, with --tray) or off.
// False with the message the user is shown (tc_session_start_failed with
// the reason); the entry is then as it was.
bool SwitchSessionStart(bool on, std::string& message);

// The English texts used where the language file has none.
constexpr const char* kSessionStartText = "Start with the session";
constexpr const char* kSessionStartFailedText = "The start with the session could not be changed: %1";

} // namespace vorla
