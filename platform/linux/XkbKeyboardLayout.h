// Keyboard layouts from xkbcommon keymaps (Linux).
#pragma once

#include "platform/KeyboardLayout.h"

#include <string>

namespace vorla {

// The keymap xkbcommon compiles from these names (its own data, as the
// system has it); empty names take xkbcommon's defaults. Null when the
// names give no keymap.
std::unique_ptr<KeyboardLayout> XkbKeyboardLayoutFromNames(const std::string& layout, const std::string& variant = "",
                                                          const std::string& options = "");

} // namespace vorla
