// Key names on Windows: the thread's input layout names the punctuation keys
// (under Wine: its US layout), upper-cased.
#include "keys/KeyNames.h"
#include "platform/KeyboardLayout.h"

#include <gtest/gtest.h>

using namespace vorla;

TEST(KeyboardLayoutWindows, TheInputLayoutNamesTheKeys) {
    const KeyboardLayout* layout = CurrentKeyboardLayout();
    ASSERT_NE(layout, nullptr);
    struct Case {
        unsigned vk;
        const char* character;
    } cases[] = {{0xBA, ";"}, {0xBF, "/"}, {0xDE, "'"}, {0xC0, "`"}, {0x41, "A"}, {0x70, ""}};
    for (const Case& c : cases) EXPECT_EQ(layout->Character(c.vk).value_or("(none)"), c.character) << std::hex << c.vk;
    EXPECT_EQ(ComboText(0x01, 0xBA, 0), "Ctrl + ;");
}
