// The session's keyboard layout, asked for the character a key gives.
#pragma once

#include <memory>
#include <optional>
#include <string>

namespace vorla {

class KeyboardLayout {
public:
    virtual ~KeyboardLayout() = default;
    // The character the key of virtual-key code `vk` gives on this layout
    // pressed without modifiers, upper-cased, as UTF-8 ("Ö" for 0xBA on a
    // German layout); "" when it gives none; nullopt when the layout does
    // not know the key.
    virtual std::optional<std::string> Character(unsigned vk) const = 0;
};

// The session's layout (on Linux: the X server's keymap, else the layout
// the environment or the system names); null when none can be had.
std::unique_ptr<KeyboardLayout> CreateSessionKeyboardLayout();

// The layout key names use: the installed one, else the session's (made on
// first use); null when there is none.
const KeyboardLayout* CurrentKeyboardLayout();
void SetKeyboardLayout(const KeyboardLayout* layout); // not owned; null restores the session's

} // namespace vorla
