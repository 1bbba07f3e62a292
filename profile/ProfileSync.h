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
// there is nothing on disk to merge then. `busy`: whether it gave none
// because a state file is there but cannot be opened now (another program
// holds it) - not an unreadable file, only not now.
bool ReadProfileState(const std::string& dataFolder, ProfileState& out, bool* busy = nullptr);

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

// Before any merge: whether what the disk holds may be merged at all.
//
// The rule of the only good copy: a program that holds good profiles while
// pro.dct cannot be read (it turned into garbage, or it is gone) holds the
// only good copy of them. What another program writes next - typically five
// new default profiles, made after it moved the unreadable file aside - is
// not a change of those profiles but a replacement, and is never taken in
// without asking: the program offers to save its own copy over it. The disk
// is also a replacement when none of its profiles has the id of one of the
// base's (every profile keeps its id through edits, imports and resets;
// only a list made anew has new ids), which catches a replacement the
// program never saw unreadable (it came and went between two looks).
enum class DiskVerdict {
    Nothing,     // the disk holds the base: nothing to take in
    Merge,       // the disk's profiles descend from the base: merge them (MergeProfiles)
    Unreadable,  // the disk holds no profile: keep this program's, now the only good copy
    Replaced,    // the disk holds profiles that replaced the base: ask; the offer is to save this program's
};

// Where the base came from.
enum class BaseKind {
    Unsaved, // never on disk (a first start's new profiles): whatever the disk holds next is merged
    Saved,   // read from or written to pro.dct
    Lost,    // saved, and since then pro.dct was seen to give no profile (an earlier Unreadable)
};

// `disk` is null when pro.dct gives no profile (missing or unreadable).
// Profiles on disk that are this program's own, to the byte, are never a
// replacement.
DiskVerdict JudgeDisk(const ProfileState& base, BaseKind kind, const ProfileState* disk, const ProfileState& mine);

// Whether two profiles are the same to the byte (reserved bytes included).
bool SameProfile(const ProfileFile& a, const ProfileFile& b);

} // namespace vorla
