/*
 * Compares profile sets held in memory with those on disk and reconciles them. Profiles are equal
 * when their encoded bytes are equal, and a ProfileState holds copies of the profiles plus the
 * current id. ReadProfileState loads a state from the data folder. JudgeDisk uses a base snapshot,
 * the disk state and the in-memory state to decide whether to do nothing, merge, or take the
 * disk's set. MergeProfiles then labels each slot by which side changed it.
 */
#include "profile/ProfileSync.h"

#include "platform/FileIo.h"
#include "profile/ProfileCodec.h"
#include "profile/StateFiles.h"

#include <algorithm>
#include <array>

namespace vorla {

namespace {

// Comparing encoded bytes covers the reserved areas as well and ignores struct padding.
std::array<uint8_t, kProfileRecordSize> Bytes(const ProfileFile& p) {
    std::array<uint8_t, kProfileRecordSize> out{};
    EncodeProfile(p, out.data());
    return out;
}

// The profile at `i`, or an empty one beyond the list's end.
ProfileFile At(const ProfileState& s, size_t i) { return i < s.profiles.size() ? s.profiles[i] : ProfileFile{}; }

} // namespace

bool SameProfile(const ProfileFile& a, const ProfileFile& b) { return Bytes(a) == Bytes(b); }

bool ProfileState::operator==(const ProfileState& o) const {
    // Order matters: the same profiles in a different order are unequal.
    if (currentId != o.currentId || profiles.size() != o.profiles.size()) return false;
    for (size_t i = 0; i < profiles.size(); ++i)
        if (!SameProfile(profiles[i], o.profiles[i])) return false;
    return true;
}

ProfileState StateOf(const ProfileList& list) {
    ProfileState s;
    for (const auto& p : list.profiles) s.profiles.push_back(*p);
    // With no current profile, the id is 0.
    s.currentId = list.current ? list.current->dwID : 0;
    return s;
}

bool ReadProfileState(const std::string& dataFolder, ProfileState& out, bool* busy) {
    ProfileList list;
    int error = 0, idError = 0;
    if (busy) *busy = false;
    const int loaded = LoadProfiles(list, dataFolder, &error);
    // The current id is read only when profiles loaded. If either read could not open its file
    // now, `busy` is set, and on every failure `out` is left untouched.
    const uint32_t currentId = loaded ? ReadCurrentId(dataFolder, &idError) : 0;
    if (CannotOpenNow(error) || CannotOpenNow(idError)) {
        if (busy) *busy = true;
        return false;
    }
    if (loaded == 0) return false;
    out.profiles.clear();
    for (const auto& p : list.profiles) out.profiles.push_back(*p);
    out.currentId = currentId;
    return true;
}

bool ProfileMerge::Changed() const {
    // Only disk-side changes count: slots that changed only on this side, or no change at all,
    // leave this false.
    return currentFromDisk || std::any_of(changes.begin(), changes.end(), [](SlotChange c) {
               return c == SlotChange::Theirs || c == SlotChange::Both;
           });
}

namespace {

bool SameProfiles(const std::vector<ProfileFile>& a, const std::vector<ProfileFile>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (!SameProfile(a[i], b[i])) return false;
    return true;
}

// An id of 0 never counts as shared.
bool SharesAnId(const ProfileState& a, const ProfileState& b) {
    for (const ProfileFile& p : a.profiles)
        for (const ProfileFile& q : b.profiles)
            if (p.dwID != 0 && p.dwID == q.dwID) return true;
    return false;
}

} // namespace

// If the disk already holds exactly these profiles, the only question is whether anything else,
// such as the current id, differs from base. A base marked Lost, or a saved base sharing no id
// with the disk, means the disk holds a different set, which replaces this one.
DiskVerdict JudgeDisk(const ProfileState& base, BaseKind kind, const ProfileState* disk, const ProfileState& mine) {
    if (!disk) return DiskVerdict::Unreadable;
    if (!mine.profiles.empty() && SameProfiles(disk->profiles, mine.profiles))
        return *disk == base ? DiskVerdict::Nothing : DiskVerdict::Merge;
    if (kind == BaseKind::Lost) return DiskVerdict::Replaced;
    if (*disk == base) return DiskVerdict::Nothing;
    if (kind == BaseKind::Saved && !base.profiles.empty() && !SharesAnId(base, *disk)) return DiskVerdict::Replaced;
    return DiskVerdict::Merge;
}

ProfileMerge MergeProfiles(const ProfileState& base, const ProfileState& mine, const ProfileState& disk) {
    ProfileMerge m;
    // Missing slots read as empty profiles, so a profile that only one side appended shows as a
    // change from an empty base.
    const size_t n = std::max({base.profiles.size(), mine.profiles.size(), disk.profiles.size()});
    for (size_t i = 0; i < n; ++i) {
        const ProfileFile b = At(base, i), mi = At(mine, i), d = At(disk, i);
        const bool mineChanged = !SameProfile(mi, b), diskChanged = !SameProfile(d, b);
        // Both sides made the same change: nothing to settle.
        m.changes.push_back(mineChanged && diskChanged && SameProfile(mi, d) ? SlotChange::None
                          : mineChanged && diskChanged ? SlotChange::Both
                          : diskChanged             ? SlotChange::Theirs
                          : mineChanged             ? SlotChange::Mine
                                                    : SlotChange::None);
    }
    // The disk's current id is taken only when the disk moved it and this side did not; if both
    // moved it, this side's id is kept.
    m.currentFromDisk = disk.currentId != base.currentId && mine.currentId == base.currentId;
    return m;
}

} // namespace vorla
