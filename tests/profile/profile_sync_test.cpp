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

// Two profiles named by the letters of `names` (ids 1 and 2), current id.
ProfileState State(const std::string& names, uint32_t current = 1) {
    ProfileState s;
    for (size_t i = 0; i < names.size(); ++i) s.profiles.push_back(Named(uint32_t(i + 1), std::string(1, names[i])));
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
