// Key names follow the keyboard layout: punctuation and the letters of a
// layout's own (ä, ö, ü) are named by the keymap xkbcommon compiles from its
// own data; a layout that cannot be had leaves the US names.
#include "keys/KeyNames.h"
#include "platform/linux/XkbKeyboardLayout.h"

#include <gtest/gtest.h>

using namespace vorla;

namespace {

struct Installed {
    explicit Installed(const KeyboardLayout* l) { SetKeyboardLayout(l); }
    ~Installed() { SetKeyboardLayout(nullptr); }
};

} // namespace

TEST(KeyboardLayout, GermanKeymapNamesTheKeysAsLabelled) {
    const auto german = XkbKeyboardLayoutFromNames("de");
    ASSERT_TRUE(german) << "xkbcommon has no German layout (package xkb-data)";
    Installed installed(german.get());
    struct Case {
        unsigned vk;
        const char* name; // German layout
    } cases[] = {
        {0xBA, "Ö"}, {0xDE, "Ä"}, {0xDB, "Ü"},  // letters of the layout, upper-cased
        {0xBD, "ß"},                            // no upper-case letter of its own
        {0xBB, "´"}, {0xC0, "^"},               // dead keys: their accents
        {0xDD, "+"}, {0xDC, "#"}, {0xBF, "-"}, {0xE2, "<"}, {0xBC, ","},
        {0x41, "A"}, {0x35, "5"}, {0x2B, "Enter"}, // fixed names stay
        {0xF5, ""},                                // no key: no name
    };
    for (const Case& c : cases) EXPECT_EQ(KeyName(c.vk), c.name) << std::hex << c.vk;
    EXPECT_EQ(ComboText(0x01, 0xBA, 0xDB), "Ctrl + Ö + Ü");
}

TEST(KeyboardLayout, UsKeymapAndNoKeymap) {
    const auto us = XkbKeyboardLayoutFromNames("us");
    ASSERT_TRUE(us);
    {
        Installed installed(us.get());
        EXPECT_EQ(KeyName(0xBA), ";");
        EXPECT_EQ(KeyName(0xC0), "`");
        EXPECT_EQ(KeyName(0xDE), "'");
    }
    // Names xkbcommon cannot compile give no layout: the US table names the keys.
    EXPECT_EQ(XkbKeyboardLayoutFromNames("no-such-layout"), nullptr);
    const auto french = XkbKeyboardLayoutFromNames("fr");
    ASSERT_TRUE(french);
    Installed installed(french.get());
    EXPECT_EQ(KeyName(0xBA), "M"); // AZERTY: M sits where US has ';'
    EXPECT_EQ(KeyName(0xDE), "Ù");
}
