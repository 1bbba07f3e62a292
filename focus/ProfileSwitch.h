// The switch made for the program in front, through the profile session as
// Apply is: the mouse must be writable now (CheckApply), the profile becomes
// current (saved), it is written, and the state is saved again after the
// write. The window and `vorlactl apps watch` both switch with this; each
// hands in how it writes (vorlactl on its thread, the window on its write
// thread while its own thread goes on).
#pragma once

#include "session/ProfileSession.h"

#include <functional>
#include <string>

namespace vorla {

// Writes the profile to the mouse: Done, or Refused with the product's text.
using ProfileWriter = std::function<Step(ProfileFile& profile)>;

// `index` is 0-based. Refused with the product's text when the mouse cannot
// be written or the choice cannot be saved (nothing is written then); else
// the write's result. `saveProfiles`: the save after the write takes the
// profiles too (else only which one is current: edits the window has not
// applied stay unsaved, as when its user picks a profile).
Step SwitchToProfile(ProfileSession& session, int index, bool mouseOpen, int miceConnected,
                     const ProfileWriter& write, bool saveProfiles = true);

} // namespace vorla
