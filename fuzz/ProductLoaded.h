// The bundled product loaded once per process, as start-up loads it: the
// profile and macro targets need its sensor, default buttons and limits.
#pragma once

#include "FuzzSupport.h"

#include "app/Startup.h"
#include "config/AppConfig.h"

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

} // namespace fuzzsupport
