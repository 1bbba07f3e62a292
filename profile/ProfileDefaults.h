// New profile records, their defaults and the profile list of five.
#pragma once

#include "profile/ProfileList.h"

namespace vorla {

// All zero but the magic and a fresh id; then the defaults; empty name.
ProfileFile NewProfileRecord();

// The defaults of the current sensor definition and the configuration. A
// record in `list` is also named tc_msg35 followed by its list position.
// The record is written to the log afterwards.
void ApplyProfileDefaults(ProfileFile& profile, const ProfileList* list = nullptr);

// After the mouse reported another sensor: mode 0, the default buttons, the
// new sensor's DPI levels and report rates. Lighting, names, system settings
// and gun data stay.
void ResetProfileForSensor(ProfileFile& profile);

// Appends five new profiles named tc_msg35 followed by 1 .. 5. Profiles
// already in the list stay.
void AppendDefaultProfiles(ProfileList& list);

// Writes the record to the diagnostic log.
void LogProfile(const ProfileFile& profile);

} // namespace vorla
