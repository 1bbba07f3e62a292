// Button words, the macro encoding and the macro pass.
#include "device/ButtonWords.h"
#include "macro/MacroList.h"
#include "platform/RecordingDialogs.h"
#include "tests/support/DeviceConfig.h"

#include <gtest/gtest.h>

#include <vector>

using namespace vorla;

namespace {

// The fixture sends message boxes to a recorder, loads the default device config and empties the
// shared macro list before each test. The list is emptied again after the test so later tests
// start clean.
class ButtonWordsTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetDialogs(&dialogs);
        testsupport::LoadDeviceConfig("");
        dialogs.Clear();
        MacroList().Clear();
    }
    void TearDown() override {
        MacroList().Clear();
        // The recorder is detached before it is destroyed along with the fixture.
        SetDialogs(nullptr);
    }
    RecordingDialogs dialogs;
};

KeyAssign Key(uint32_t funId, uint32_t param = 0, uint32_t combo = 0, uint32_t macro = 0, int matrix = 0) {
    KeyAssign k{};
    k.dwFunID = funId;
    k.dwParameter = param;
    k.stCombo = combo;
    k.dwMacroID = macro;
    k.nMatrixIndex = matrix;
    return k;
}

// Events past kMacroMaxEvents are dropped; the unused event slots stay zero.
MacroRecord Macro(uint32_t id, std::vector<MacroEvent> events, uint16_t loops = 1, uint32_t loopMode = 0) {
    MacroRecord r{};
    r.dwMagicNumber = MacroMagic;
    r.dwID = id;
    r.wLoopCount = loops;
    r.dwLoopMode = loopMode;
    for (size_t i = 0; i < events.size() && i < size_t(kMacroMaxEvents); ++i) r.Events[i] = events[i];
    return r;
}

} // namespace

TEST_F(ButtonWordsTest, AssignmentWords) {
    // Macro 0x111 with loop mode 1 exists, so the "repeat while held" case resolves. Id 0x999 is
    // never added, so that key gives -1.
    MacroList().Add(Macro(0x111, {}, 1, 1));
    struct Case {
        const char* what;
        KeyAssign key;
        int64_t word;
    } cases[] = {
        {"left", Key(0x01000011), 0xF010},
        {"middle", Key(0x01000012), 0xF210},
        {"right", Key(0x01000013), 0xF110},
        {"forward", Key(0x01000014), 0xF410},
        {"back", Key(0x01000015), 0xF310},
        {"left double", Key(0x01000016), 0x0232F020},
        {"three click", Key(0x01000017), 0x130},
        {"right double", Key(0x01000018), 0x0232F120},
        {"mouse code 25", Key(0x01000019), -1},
        {"Ctrl+Shift+A, B", Key(0x020000A1, 0, 0x00424103), 0x05040360},
        {"key without HID usage", Key(0x020000A1, 0, 0x0000FF00), 0x00000060},
        {"mail", Key(0x03000030), 0x00100070},
        {"favourites", Key(0x03000039), 0x40000070},
        {"mute", Key(0x04000028), 0x00001070},
        {"media parent", Key(0x04000000), -1},
        {"macro, repeat while held", Key(0x05000000, 0, 0, 0x111), 0x290},
        {"deleted macro", Key(0x05000000, 0, 0, 0x999), -1},
        {"off", Key(0x080000A2), 0x150},
        {"DPI up", Key(0x080000A8), 0x2040},
        {"DPI down", Key(0x080000A9), 0x4040},
        {"DPI cycle", Key(0x080000AA), 0x40},
        {"mode switch", Key(0x080000AB), 0x650},
        {"rate switch", Key(0x080000AC), 0x450},
        {"lighting", Key(0x080000A7), 0x250},
        {"lighting switch", Key(0x080000AE), 0x750},
        {"second gun function", Key(0x080000C2), 0x850},
        {"text-only shift", Key(0x080000A3), -1},
        {"fire: key A, speed 5, count 3", Key(0x080000A4, 0x410503), 0x03050420},
        {"fire: left Ctrl", Key(0x080000A4, 0xA20101), 0x0101E020},
        {"fire: left click", Key(0x080000A4, 0xF00101), 0x0101F020},
        {"DPI lock: third entry of 0x3050", Key(0x080000A6, 3), 0x8340},
        {"DPI lock beyond the list", Key(0x080000A6, 99), 0x8040},
        {"custom key", Key(0x080000AD, 0x1234567F), 0x12345670},
        {"gun 2, option 1, speed 0x20, value 0x05", Key(0x080000C0, 0x052012), 0x204503B0},
        {"extended key", Key(0x0B000001, 0xABCDEF), 0xABCDE0},
        {"unknown category", Key(0x09000001), -1},
    };
    // -1 marks an assignment that has no word: mouse code 25, the media parent, a deleted macro,
    // the text-only shift and an unknown category.
    for (const Case& c : cases) EXPECT_EQ(keyinfo_to_hardware_code(c.key), c.word) << c.what;
}

// Each slot starts as 0x150 with its 1-based position in the low bits. A key's word goes to the
// slot that the mode 1 defaults table names, not to its own nMatrixIndex. With reversed positions,
// key k lands in slot kKeyCount - k - 1.
TEST_F(ButtonWordsTest, ModeWordsFollowTheDefaultTablePositions) {
    KeyAssign defaults[kModeCount][kKeyCount] = {};
    for (int k = 0; k < kKeyCount; ++k) defaults[0][k].nMatrixIndex = kKeyCount - k; // reversed positions
    defaults[0][9].nMatrixIndex = 0;                                                 // button 10: no position

    KeyAssign keys[kKeyCount] = {};
    keys[0] = Key(0x01000011, 0, 0, 0, 7); // its own matrix index is not used
    keys[1] = Key(0x080000A8);
    keys[2] = Key(0x05000000, 0, 0, 0x999); // deleted macro: message, position keeps 0x150
    keys[9] = Key(0x01000013);              // no position: dropped
    const ModeWords words = BuildModeWords(keys, defaults);
    // Key 0 has default position 10, so its word sits in slot 9 with 10 in the low bits.
    EXPECT_EQ(words[9], 0xF010u | 10);
    EXPECT_EQ(words[8], 0x2040u | 9);
    EXPECT_EQ(words[7], 0x150u | 8);
    for (int i = 0; i < 7; ++i) EXPECT_EQ(words[size_t(i)], 0x150u | uint32_t(i + 1)) << i;
    // Only the deleted macro raises a box; button 10, which has no position, is dropped silently.
    ASSERT_EQ(dialogs.Boxes().size(), 1u);
    EXPECT_EQ(dialogs.Boxes()[0].text, "Invaild key code");
    EXPECT_EQ(dialogs.Boxes()[0].caption, "Error");

    // With no defaults table no key is placed, so every slot keeps 0x150 with its position.
    const ModeWords none = BuildModeWords(keys, nullptr);
    for (int i = 0; i < kKeyCount; ++i) EXPECT_EQ(none[size_t(i)], 0x150u | uint32_t(i + 1));
}

// The first two bytes hold the loop count, high byte first: 300 gives 0x01 0x2C, and protocol 2
// writes a count of 0 as 1. The data ends with two zero bytes. The returned count is one less than
// the head's length, e.g. 14 bytes give 13.
TEST(MacroEncoding, BothProtocols) {
    const MacroEvent aDown{0x41, 1, 5}, aUp{0x41, 0, 30}, shiftDown{0xA1, 1, 1500}, clickUp{0xF0, 0, 0};
    struct Case {
        const char* what;
        int protocol;
        std::vector<MacroEvent> events;
        uint16_t loops;
        std::vector<uint8_t> head;
        int produced;
    } cases[] = {
        // Protocol 1: pauses in 10 ms (at least one), long pauses above 1270 ms.
        {"protocol 1", 1, {aDown, aUp, shiftDown, clickUp}, 2,
         {0x00, 0x02, 0x01, 0x04, 0x83, 0x04, 0x00, 0xE1, 0x0F, 0x03, 0x81, 0xF0, 0x00, 0x00}, 13},
        // Protocol 2: pauses in ms (0 counts as 1), long pauses above 127 ms.
        {"protocol 2", 2, {aDown, aUp, MacroEvent{0x41, 1, 200}, clickUp}, 0,
         {0x00, 0x01, 0x05, 0x04, 0x9E, 0x04, 0x00, 0x04, 0x02, 0x03, 0x81, 0xF0, 0x00, 0x00}, 13},
        {"300 loops, key without usage", 1, {MacroEvent{0xF3, 1, 20}}, 300, {0x01, 0x2C, 0x02, 0x00, 0x00, 0x00}, 5},
        {"empty", 2, {}, 1, {0x00, 0x01, 0x00, 0x00}, 3},
    };
    for (const Case& c : cases) {
        MacroRecord m = Macro(1, c.events, c.loops);
        uint8_t out[kMacroBufferSize];
        // The buffer is pre-filled with 0xEE, so the loop below proves that every byte past the
        // head is cleared to zero.
        std::fill(std::begin(out), std::end(out), 0xEE);
        EXPECT_EQ(StMacro_To_HdMacro(m, out, c.protocol), c.produced) << c.what;
        EXPECT_EQ(std::vector<uint8_t>(out, out + c.head.size()), c.head) << c.what;
        for (size_t i = c.head.size(); i < kMacroBufferSize; ++i) ASSERT_EQ(out[i], 0) << c.what << " byte " << i;
    }
}

// Protocol 0 is not known: nothing is produced, and the first byte keeps its 0xEE fill.
TEST(MacroEncoding, UnknownProtocolWritesNothing) {
    MacroRecord m = Macro(1, {MacroEvent{0x41, 1, 10}});
    uint8_t out[kMacroBufferSize];
    std::fill(std::begin(out), std::end(out), 0xEE);
    EXPECT_EQ(StMacro_To_HdMacro(m, out, 0), 0);
    EXPECT_EQ(out[0], 0xEE);
}

TEST(MacroEncoding, TailThatDoesNotFitIsDroppedButTheEndMarkFits) {
    // 90 short events need 180 bytes; 61 fit (2 + 61 * 2 = 124, the next
    // would start at 124 + ... >= 125 only after 62).
    std::vector<MacroEvent> many(90, MacroEvent{0x41, 1, 10});
    MacroRecord m = Macro(1, many);
    uint8_t out[kMacroBufferSize];
    const int produced = StMacro_To_HdMacro(m, out, 1);
    EXPECT_EQ(produced, 2 + 62 * 2 + 1); // offsets 2 .. 124 take events, end mark at 126, 127
    EXPECT_EQ(out[126], 0);
    EXPECT_EQ(out[127], 0);
    // The last short event takes offsets 124 and 125, and the end mark still fits at 126 and 127.
    EXPECT_EQ(out[124], 0x01);
    EXPECT_EQ(out[125], 0x04);

    // Long pauses need four bytes and stop earlier (at offset 123).
    std::vector<MacroEvent> slow(90, MacroEvent{0x41, 0, 2000});
    MacroRecord s = Macro(2, slow);
    // 2 + 31 * 4 = 126, so 31 four-byte events end just before the end mark at 126 and 127, and
    // 127 is returned.
    EXPECT_EQ(StMacro_To_HdMacro(s, out, 1), 2 + 31 * 4 + 1);
    EXPECT_EQ(out[126], 0);
    EXPECT_EQ(out[127], 0);
}

// Every word starts as 0x190 with its position. A macro that gets a buffer has the buffer number
// put in bits 12 to 15. Eight buffers are handed out in pass order, a macro on two buttons shares
// one buffer, and the ninth distinct macro gets none.
TEST_F(ButtonWordsTest, MacroPassSharesBuffersAndRunsOutAfterEight) {
    ProfileFile profile{};
    ModeWords words[kModeCount];
    for (auto& w : words)
        for (int i = 0; i < kKeyCount; ++i) w[size_t(i)] = 0x190u | uint32_t(i + 1);
    // Nine distinct macros on mode 1 (buttons 1..9) and mode 2 (button 1),
    // the first one also on mode 3 button 2.
    for (uint32_t id = 1; id <= 9; ++id) MacroList().Add(Macro(id, {MacroEvent{uint16_t(0x40 + id), 1, 10}}));
    for (int k = 0; k < 8; ++k) profile.Keys[0][k] = Key(0x05000000, 0, 0, uint32_t(k + 1), k + 1);
    profile.Keys[1][0] = Key(0x05000000, 0, 0, 9, 1);
    profile.Keys[2][1] = Key(0x05000000, 0, 0, 1, 2);
    profile.Keys[2][2] = Key(0x05000000, 0, 0, 0x777, 3); // deleted
    profile.Keys[2][3] = Key(0x05000000, 0, 0, 2, 11);    // bad matrix index
    // A stale buffer number from a stored record is not trusted.
    MacroList().FindById(5)->Macro_Buffer_ID = 3;

    // Room for eight buffers of 128 bytes each.
    uint8_t buffers[1024] = {};
    AssignMacroBuffers(profile, words, buffers);

    for (int k = 0; k < 8; ++k) {
        EXPECT_EQ((words[0][size_t(k)] >> 12) & 0xF, uint32_t(k + 1)) << k;
        // Buffer n holds macro n at (n - 1) * 128: its one key press.
        EXPECT_EQ(buffers[k * 128 + 3], uint8_t(0x04 + k)) << k;
    }
    // The ninth macro's word stays 0x190 | 1, and a "Too many macro button." warning is raised for
    // it.
    EXPECT_EQ(words[1][0], 0x191u);                    // the ninth macro got no buffer
    EXPECT_EQ((words[2][1] >> 12) & 0xF, 1u);          // shared with mode 1 button 1
    EXPECT_EQ(words[2][2], 0x193u);                    // deleted macro: unchanged
    const auto boxes = dialogs.Boxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, "Too many macro button.");
    EXPECT_EQ(boxes[0].caption, "Warning");
    // The second box comes from the matrix index 11, which lies past the buttons.
    EXPECT_EQ(boxes[1].text, "Matrix inx warning");
}
