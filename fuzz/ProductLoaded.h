// The bundled product loaded once per process, as start-up loads it: the
// profile and macro targets need its sensor, default buttons and limits.
#pragma once

#include "FuzzSupport.h"

#include "start/Startup.h"
#include "config/AppConfig.h"
#include "profile/ProfileDefaults.h"
#include "record/ProfileRecord.h"

namespace fuzzsupport {

inline void LoadBundledProduct() {
    static const bool loaded = [] {
        Boxes();
        if (!vorla::LoadProduct(ProductFolder())) {
            std::fprintf(stderr, "fuzz: the bundled product folder %s does not load\n", ProductFolder().c_str());
            std::abort();
        }
        return true;
    }();
    (void)loaded;
}

// A profile with the current sensor's defaults, as a first start makes one,
// but with a fixed id: a new id waits for the clock (20 ms each).
inline vorla::ProfileFile DefaultProfile() {
    vorla::ProfileFile p{};
    p.dwMagic = vorla::ProfileMagic;
    p.dwID = 0x10001;
    vorla::ApplyProfileDefaults(p);
    return p;
}

} // namespace fuzzsupport
