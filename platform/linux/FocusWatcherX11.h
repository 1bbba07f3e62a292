// The X11 watcher of the program in front (FocusWatcherX11.cpp).
#pragma once

#include "platform/FocusWatcher.h"

namespace vorla {

std::unique_ptr<FocusWatcher> CreateX11FocusWatcher();

} // namespace vorla
