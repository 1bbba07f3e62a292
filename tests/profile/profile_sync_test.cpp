// Merging another program's saved profiles with the window's unsaved edits:
// profile by profile, the side that changed wins; where both changed, the
// caller decides; the current profile follows the disk when only it moved.
#include "profile/ProfileSync.h"

#include "profile/ProfileCodec.h"

#include <gtest/gtest.h>

#include <string>

namespace vorla {
namespace {

ProfileFile Named(uint32_t id, const std::string& name) {
    ProfileFile p{};
    p.dwMagic = ProfileMagic;
    p.dwID = id;
    SetProfileName(p, name);
    return p;
}

// Profiles named by the letters of `names` (ids 1, 2, ... or from `firstId`), current id.
ProfileState State(const std::string& names, uint32_t current = 1, uint32_t firstId = 1) {
    ProfileState s;
    for (size_t i = 0; i < names.size(); ++i)
        s.profiles.push_back(Named(uint32_t(i + firstId), std::string(1, names[i])));
    s.currentId = current;
    return s;
}

TEST(ProfileSync, ProfileByProfile) {
    using C = SlotChange;
    struct Row {
        const char* name;
        const char* base;
        const char* mine;
        const char* disk;
        std::vector<SlotChange> changes;
        bool changed;
    };
    const Row rows[] = {
        {"nothing changed", "ab", "ab", "ab", {C::None, C::None}, false},
        {"only the window changed", "ab", "xb", "ab", {C::Mine, C::None}, false},
        {"only the disk changed", "ab", "ab", "ay", {C::None, C::Theirs}, true},
        {"each changed another profile", "ab", "xb", "ay", {C::Mine, C::Theirs}, true},
        {"both changed one profile", "ab", "xb", "yb", {C::Both, C::None}, true},
        {"both made the same change", "ab", "xb", "xb", {C::None, C::None}, false},
        {"the disk holds a profile more", "ab", "ab", "abc", {C::None, C::None, C::Theirs}, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const ProfileMerge m = MergeProfiles(State(r.base), State(r.mine), State(r.disk));
        EXPECT_EQ(m.changes, r.changes);
        EXPECT_EQ(m.Changed(), r.changed);
        EXPECT_FALSE(m.currentFromDisk);
    }
}

TEST(ProfileSync, TheCurrentProfile) {
    struct Row {
        uint32_t base, mine, disk;
        bool fromDisk;
    };
    const Row rows[] = {
        {1, 1, 2, true},   // another program made profile 2 current
        {1, 2, 1, false},  // the window chose, the disk did not
        {1, 2, 3, false},  // both chose: the window's choice stands
        {1, 1, 1, false},
    };
    for (const Row& r : rows) {
        const ProfileMerge m = MergeProfiles(State("ab", r.base), State("ab", r.mine), State("ab", r.disk));
        EXPECT_EQ(m.currentFromDisk, r.fromDisk) << r.base << r.mine << r.disk;
        EXPECT_EQ(m.Changed(), r.fromDisk);
    }
}

// The only good copy: what the disk holds after it lost the base is never
// merged, so nothing takes the place of the program's profiles unasked.
TEST(ProfileSync, WhatTheDiskHoldsMayBeMerged) {
    using V = DiskVerdict;
    using K = BaseKind;
    const ProfileState ab = State("ab"), xb = State("xb"), ay = State("ay");
    const ProfileState fresh = State("dd", 7, 7);       // made anew: new ids
    const ProfileState oneKept = State("dd", 1, 2);     // one id of the base (2) is still there
    const ProfileState none;
    struct Row {
        const char* name;
        const ProfileState* base;
        BaseKind kind;
        const ProfileState* disk; // null: pro.dct gives no profile
        const ProfileState* mine;
        DiskVerdict verdict;
    };
    const Row rows[] = {
        {"unchanged", &ab, K::Saved, &ab, &ab, V::Nothing},
        {"unchanged, the window edited", &ab, K::Saved, &ab, &xb, V::Nothing},
        {"another program changed a profile", &ab, K::Saved, &ay, &ab, V::Merge},
        {"both changed", &ab, K::Saved, &ay, &xb, V::Merge},
        {"pro.dct unreadable or gone", &ab, K::Saved, nullptr, &ab, V::Unreadable},
        {"still unreadable", &ab, K::Lost, nullptr, &xb, V::Unreadable},
        {"new profiles after the file was unreadable", &ab, K::Lost, &fresh, &ab, V::Replaced},
        {"even with the base's ids after it was unreadable", &ab, K::Lost, &ay, &ab, V::Replaced},
        {"even the base itself after it was unreadable", &ab, K::Lost, &ab, &xb, V::Replaced},
        {"new profiles never seen unreadable", &ab, K::Saved, &fresh, &ab, V::Replaced},
        {"new profiles while the window edited", &ab, K::Saved, &fresh, &xb, V::Replaced},
        {"one profile kept its id", &ab, K::Saved, &oneKept, &ab, V::Merge},
        {"the window's own profiles came back", &ab, K::Lost, &xb, &xb, V::Merge},
        {"the window's own profiles, the base", &ab, K::Lost, &ab, &ab, V::Nothing},
        {"no base yet", &none, K::Saved, &fresh, &ab, V::Merge},
        {"a first start's profiles, never saved", &ab, K::Unsaved, &fresh, &ab, V::Merge},
        {"a first start's profiles, pro.dct not there", &ab, K::Unsaved, nullptr, &ab, V::Unreadable},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(JudgeDisk(*r.base, r.kind, r.disk, *r.mine), r.verdict);
    }
}

TEST(ProfileSync, ReservedBytesCount) {
    ProfileFile a = Named(1, "a"), b = a;
    b.reserved2068[5] = 1;
    EXPECT_TRUE(SameProfile(a, a));
    EXPECT_FALSE(SameProfile(a, b));
    EXPECT_NE(State("a"), State("b"));
    EXPECT_EQ(State("ab", 2), State("ab", 2));
    EXPECT_NE(State("ab", 1), State("ab", 2));
}

} // namespace
} // namespace vorla
