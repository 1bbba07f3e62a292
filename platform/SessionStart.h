// Starting the program with the user's session. Linux: an XDG autostart
// entry, $XDG_CONFIG_HOME/autostart/NAME.desktop (else
// ~/.config/autostart/). Windows: the value NAME under the user's
// HKCU\Software\Microsoft\Windows\CurrentVersion\Run. The entry's text is
// platform/SessionStartEntry's; this layer keeps it where the system looks.
//
// `name` is a name of the product's (its data folder's name: one folder
// name, so also a safe file and value name).
#pragma once

#include "platform/SessionStartEntry.h"

#include <string>

namespace vorla {

// Where the entry of `name` lives, for messages and the log (a file's path,
// or the registry key and value).
std::string SessionStartPlace(const std::string& name);

// The command the session starts under `name`; empty when it starts none
// (no entry, or one the user turned off in the desktop's settings).
StartCommand SessionStartCommand(const std::string& name);

// Makes the session start `command` under `name`, listed as `title`.
// False with the reason in `error` (the entry is then as it was).
bool SetSessionStart(const std::string& name, const std::string& title, const StartCommand& command,
                     std::string& error);

// Removes the entry of `name`; no entry is no error. False with the reason
// in `error`.
bool RemoveSessionStart(const std::string& name, std::string& error);

} // namespace vorla
