// The profiles a program holds in memory against those in the data folder.
// A program keeps what it last read from or wrote to pro.dct and curid.dct
// (its base). When the files changed on disk since - another program saved
// them - that change and the program's own unsaved edits are merged profile
// by profile (by position, as the profile buttons and vorlactl number them):
// a profile only one side changed takes that side's version; a profile both
// changed is a conflict the caller settles. The current profile follows the
// disk when only the disk chose another one.
#pragma once

#include "profile/ProfileList.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vorla {

struct ProfileState {
    std::vector<ProfileFile> profiles; // in list order
    uint32_t currentId = 0;

    bool operator==(const ProfileState& o) const;
    bool operator!=(const ProfileState& o) const { return !(*this == o); }
};

// The state of a list in memory.
ProfileState StateOf(const ProfileList& list);

// The state the data folder holds: the profiles of pro.dct and the id of
// curid.dct. False when pro.dct gives no profile (missing or unreadable):
// there is nothing on disk to merge then.
bool ReadProfileState(const std::string& dataFolder, ProfileState& out);

enum class SlotChange {
    None,   // neither side changed the profile
    Mine,   // only this program did: keep its version
    Theirs, // only the disk did: take the disk's version
    Both,   // both did, differently: the caller decides
};

struct ProfileMerge {
    std::vector<SlotChange> changes; // one per position of the longer of the three lists
    bool currentFromDisk = false;  // only the disk chose another current profile
    bool Changed() const;          // the disk changed anything
};

ProfileMerge MergeProfiles(const ProfileState& base, const ProfileState& mine, const ProfileState& disk);

// Whether two profiles are the same to the byte (reserved bytes included).
bool SameProfile(const ProfileFile& a, const ProfileFile& b);

} // namespace vorla
