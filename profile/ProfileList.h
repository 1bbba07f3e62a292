// The five profiles the main window owns, in the order of the profile
// buttons, each a separate heap copy. The current profile is a non-owning
// pointer into the list.
#pragma once

#include "record/ProfileRecord.h"

#include <memory>
#include <vector>

namespace vorla {

constexpr int kProfileCount = 5;

struct ProfileList {
    std::vector<std::unique_ptr<ProfileFile>> profiles;
    ProfileFile* current = nullptr;

    // Appends a copy; returns it.
    ProfileFile* Add(const ProfileFile& profile) {
        profiles.push_back(std::make_unique<ProfileFile>(profile));
        return profiles.back().get();
    }
    void Clear() {
        profiles.clear();
        current = nullptr;
    }
    size_t Count() const { return profiles.size(); }
    // 1-based position of a profile in the list; 0 when it is not there.
    int PositionOf(const ProfileFile* profile) const {
        for (size_t i = 0; i < profiles.size(); ++i)
            if (profiles[i].get() == profile) return int(i) + 1;
        return 0;
    }
    ProfileFile* FindById(uint32_t id) const {
        for (const auto& p : profiles)
            if (p->dwID == id) return p.get();
        return nullptr;
    }
};

} // namespace vorla
