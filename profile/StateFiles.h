// The state files in DataFolder: pro.dct (the five profiles), curid.dct (the
// id of the current one) and mac.dct (a snapshot of the macros, written when
// the session ends). Every failure is only logged.
//
// Files are written to a temporary file beside the target and renamed over
// it, so a crash or a full disk never leaves a truncated pro.dct behind.
#pragma once

#include "profile/ProfileList.h"

#include <cstdint>
#include <string>

namespace vorla {

constexpr size_t kProDctSize = 5 * 2148;       // 10740
constexpr size_t kCurIdDctSize = 4;
constexpr size_t kMacDctSlots = 2000;
constexpr size_t kMacDctSize = kMacDctSlots * 834; // 1668000

// Profiles with a non-zero id, in list order, at most five; the rest zero.
bool SaveProfiles(const ProfileList& list, const std::string& dataFolder);
// Empties the list, then appends every slot with a non-zero id and the right
// magic. A file of any size but 10740 bytes loads nothing. Returns the count.
int LoadProfiles(ProfileList& list, const std::string& dataFolder);

bool SaveCurrentId(const ProfileList& list, const std::string& dataFolder);
// 0 when the file is missing or empty.
uint32_t ReadCurrentId(const std::string& dataFolder);

// Macros of MacroList with a non-zero id and at least one event, at most 2000.
bool SaveMacroSnapshot(const std::string& dataFolder);

} // namespace vorla
