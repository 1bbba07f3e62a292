/*
 * Tests KeyCapture, which turns timed key presses and releases into a displayed combination and a
 * packed combo, and the key-naming helpers. Captures share state across instances, so the fixture
 * resets it before each test and Sequences resets it before each row. FeedAll drives one capture
 * through its steps and returns what it displays.
 */
#include "buttons/KeyCapture.h"
#include "keys/KeyNames.h"

#include "platform/KeyboardLayout.h"

#include <gtest/gtest.h>

#include <vector>

using namespace vorla;

namespace {

// extended marks the right-hand modifier of a pair, as in the "right modifiers" row.
struct Step {
    uint8_t vk;
    bool release;
    uint32_t timeMs;
    bool extended = false;
};

std::string FeedAll(KeyCapture& c, const std::vector<Step>& steps) {
    for (const Step& s : steps) {
        KeyEvent e;
        e.vk = s.vk;
        e.release = s.release;
        e.timeMs = s.timeMs;
        e.extended = s.extended;
        c.Feed(e);
    }
    return c.Display();
}

class KeyCaptureTest : public ::testing::Test {
protected:
    void SetUp() override { KeyCapture::ResetSharedState(); }
};

} // namespace

// A third key, a press more than a second after the last one (50 then 1100 ms), or a second
// modifier of a kind already held each start the combination over. A repeat 30 ms apart adds the
// key only once.
TEST_F(KeyCaptureTest, Sequences) {
    struct Case {
        const char* name;
        bool singleKey, boxes;
        std::vector<Step> steps;
        const char* shown;
    } cases[] = {
        {"ctrl a b", false, false, {{0x11, 0, 0}, {0x41, 0, 100}, {0x41, 1, 150}, {0x42, 0, 200}}, "L-Ctrl + A + B"},
        {"third key starts over", false, false,
         {{0x11, 0, 0}, {0x41, 0, 100}, {0x42, 0, 200}, {0x43, 0, 300}}, "C"},
        {"a second apart", false, false, {{0x41, 0, 0}, {0x41, 1, 50}, {0x42, 0, 1100}}, "B"},
        {"right modifiers", false, false, {{0x11, 0, 0, true}, {0x12, 0, 100, true}}, "R-Ctrl + R-Alt"},
        {"same kind again", false, false,
         {{0x11, 0, 0, true}, {0x12, 0, 100, true}, {0x11, 0, 200, false}}, "L-Ctrl"},
        {"single key keeps last", true, false, {{0x11, 0, 0}, {0x41, 0, 100}}, "A"},
        {"single key modifier", true, false, {{0x41, 0, 0}, {0x11, 0, 100}}, "L-Ctrl"},
        {"boxes ignore modifiers", false, true, {{0x11, 0, 0}, {0x41, 0, 100}}, "A"},
        {"key repeat adds once", false, false, {{0x41, 0, 0}, {0x41, 0, 30}, {0x41, 0, 60}}, "A"},
    };
    for (auto& c : cases) {
        KeyCapture::ResetSharedState();
        KeyCapture capture(c.singleKey, c.boxes);
        EXPECT_EQ(FeedAll(capture, c.steps), c.shown) << c.name;
    }
}

TEST_F(KeyCaptureTest, TickedBoxesAddLeftModifiersOnConfirm) {
    KeyCapture capture(false, true);
    FeedAll(capture, {{0x11, 0, 0}, {0x41, 0, 100}});
    // The ticked Ctrl box adds the left Ctrl modifier to the captured A. Capture in box mode
    // ignores the pressed Ctrl itself.
    EXPECT_EQ(capture.Confirm(kBoxCtrl), MakeCombo(kModLCtrl, 0x41, 0));
    KeyCapture plain(false, false);
    EXPECT_EQ(plain.Confirm(kBoxCtrl), 0u); // without boxes nothing is added
}

TEST_F(KeyCaptureTest, LastPairSurvivesFromOneDialogToTheNext) {
    KeyCapture first(false, false);
    FeedAll(first, {{0x41, 0, 0}});
    KeyCapture second(false, false);
    // The shared last pair makes the same key 10 ms later count as a repeat, so nothing is
    // captured.
    FeedAll(second, {{0x41, 0, 10}}); // the same pair again: taken as key repeat
    EXPECT_EQ(second.Result(), 0u);
}

// A layout that knows no key: the US table names the punctuation keys.
class NoLayout : public KeyboardLayout {
public:
    std::optional<std::string> Character(unsigned) const override { return std::nullopt; }
};

TEST(KeyNames, Names) {
    NoLayout none;
    // With a layout that names nothing, punctuation falls back to the US names. The layout is
    // reset to null afterwards.
    SetKeyboardLayout(&none);
    struct Case {
        unsigned code;
        const char* name;
    } cases[] = {{0x2B, "Enter"}, {0x6C, "\\"}, {0x41, "A"},   {0x35, "5"},    {0x63, "Num 3"},
                 {0x7B, "F12"},   {0xBA, ";"},  {0xF5, ""},    {0xFF, ""},     {0xA3, "R_Ctrl"},
                 {0x91, "Scroll Lock"}, {0x07, ""}, {0xDE, "'"}, {0xE2, "\\"}};
    for (const auto& c : cases) EXPECT_EQ(KeyName(c.code), c.name) << std::hex << c.code;
    SetKeyboardLayout(nullptr);
}

TEST(KeyNames, Combos) {
    EXPECT_EQ(ComboText(0x22, 0x41, 0), "Shift + A");
    EXPECT_EQ(ComboText(0x0F, 0x41, 0x42), "Ctrl + Alt + Shift + Win + A + B");
    EXPECT_EQ(ComboText(0, 0, 0), "");
    EXPECT_EQ(ComboTextLR(0xFF, 0, 0x41), "L-Ctrl + L-Alt + L-Shift + L-Win + R-Ctrl + R-Alt + R-Shift + R-Win + A");
}
