// The switch made for the program in front, through the profile session as
// Apply is: the mouse must be writable now (CheckApply), the profile becomes
// current (saved), it is written, and what the write changed is saved.
// The window and `vorlactl apps watch` both switch with this.
#pragma once

#include "session/ProfileSession.h"

#include <string>

namespace vorla {

// `index` is 0-based. Refused with the product's text when the mouse cannot
// be written or the choice cannot be saved (nothing is written then).
// `desktopFailed` as ProfileSession::Write.
Step SwitchToProfile(ProfileSession& session, int index, bool mouseOpen, int miceConnected, HWND progress,
                     CUSBDriver& driver, std::string* desktopFailed = nullptr);

} // namespace vorla
