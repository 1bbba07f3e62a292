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
// Never replaces a pro.dct that this program could not have written (one
// that exists but is not a readable file of 10740 bytes), one that cannot be
// opened now, or one marked read-only (nor saves it while curid.dct is): the
// save then fails and `why` says so. A link stays a link. `why` also receives the reason of a failed write
// ("cannot write PATH: REASON").
bool SaveProfiles(const ProfileList& list, const std::string& dataFolder, std::string* why = nullptr);
// Empties the list, then appends every slot with a non-zero id and the right
// magic. A file of any size but 10740 bytes loads nothing. Returns the count;
// `error` gets why the file could not be read (0 when it was).
int LoadProfiles(ProfileList& list, const std::string& dataFolder, int* error = nullptr);

// The profile list the program works with, from pro.dct and curid.dct: the
// profiles pro.dct holds, or five new ones when it holds none. It never
// holds more than five; the current profile is the one with the stored id,
// else the first.
//
// A pro.dct that exists but gives no profile (of another size, without a
// valid slot, a folder) is reported in `unreadable`; one that cannot be
// opened now in `cannotOpen`, and is left alone. With `setAside` it is
// first moved to pro.dct.bad (pro.dct.bad.2, .3, ... when that exists), so
// that the next save cannot destroy it, and the move is logged.
struct StoredProfiles {
    int loaded = 0;         // profiles read from pro.dct
    uint32_t storedId = 0;  // the id curid.dct holds (0: none)
    std::string unreadable; // why an existing pro.dct gave no profile; "" when it did or is missing
    // Why pro.dct or curid.dct is there but cannot be opened now (another
    // program holds it, no access); "" when it could. Nothing is judged or
    // moved then, and no caller may save or apply while it lasts.
    std::string cannotOpen;
    std::string keptAs;     // the file it was moved to; "" when it was not moved
    std::string moveError;  // why moving it failed; "" when it did not fail
};
StoredProfiles BuildProfileList(ProfileList& list, const std::string& dataFolder, bool setAside);

// Moves an unreadable pro.dct aside as BuildProfileList does with
// `setAside` (for callers that build the list first and save later).
void SetAsideUnreadableProfiles(StoredProfiles& stored, const std::string& dataFolder);

// What the user is told once about an unreadable pro.dct (empty when there
// is nothing to tell).
std::string UnreadableProfilesMessage(const StoredProfiles& stored);

// Writes the current profile's id; false (with `why`) when it cannot.
bool SaveCurrentId(const ProfileList& list, const std::string& dataFolder, std::string* why = nullptr);
// 0 when the file is missing or empty (`error`: why it could not be read).
uint32_t ReadCurrentId(const std::string& dataFolder, int* error = nullptr);

// Macros of MacroList with a non-zero id and at least one event, at most 2000.
bool SaveMacroSnapshot(const std::string& dataFolder);

} // namespace vorla
