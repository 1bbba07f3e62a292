/*
 * Turns button assignments and macros into the words and byte buffers the mouse takes.
 * keyinfo_to_hardware_code picks an encoding from the parameter kind of the function's row and
 * returns -1 when no word can be built. BuildModeWords places each word at the position named by
 * the defaults table and stamps that position into the low four bits. AssignMacroBuffers then
 * numbers macro buffers, encodes each newly numbered macro into its slot of `buffers` and writes
 * the number into bits 12-15 of the button's word, so it expects words already built.
 */
#include "device/ButtonWords.h"

#include "app/Log.h"
#include "buttons/FireKey.h"
#include "buttons/FunctionTable.h"
#include "buttons/GunPresets.h"
#include "config/AppConfig.h"
#include "config/SensorCatalogue.h"
#include "macro/MacroList.h"
#include "platform/UserDialogs.h"

#include <cstring>

namespace vorla {

namespace {

// An inclusive range of virtual-key codes whose HID usages run on consecutively from hidFirst.
struct KeyRange {
    unsigned vkFirst, vkLast;
    uint8_t hidFirst;
};

// Virtual-key code ranges and single codes with their HID keyboard usages.
constexpr KeyRange kKeyTable[] = {
    {0x41, 0x5A, 0x04},                                           // A-Z
    {0x31, 0x39, 0x1E}, {0x30, 0x30, 0x27},                       // 1-9, 0
    {0x0D, 0x0D, 0x28}, {0x1B, 0x1B, 0x29}, {0x08, 0x08, 0x2A},   // Enter, Esc, Backspace
    {0x09, 0x09, 0x2B}, {0x20, 0x20, 0x2C},                       // Tab, Space
    {0xBD, 0xBD, 0x2D}, {0xBB, 0xBB, 0x2E}, {0xDB, 0xDB, 0x2F},   // - = [
    {0xDD, 0xDD, 0x30}, {0xDC, 0xDC, 0x31}, {0xBA, 0xBA, 0x33},   // ] \ ;
    {0xDE, 0xDE, 0x34}, {0xC0, 0xC0, 0x35}, {0xBC, 0xBC, 0x36},   // ' ` ,
    {0xBE, 0xBE, 0x37}, {0xBF, 0xBF, 0x38},                       // . /
    {0x14, 0x14, 0x39},                                           // Caps Lock
    {0x70, 0x7B, 0x3A},                                           // F1-F12
    {0x2C, 0x2C, 0x46}, {0x91, 0x91, 0x47}, {0x13, 0x13, 0x48},   // Print Screen, Scroll Lock, Pause
    {0x2D, 0x2D, 0x49}, {0x24, 0x24, 0x4A}, {0x21, 0x21, 0x4B},   // Insert, Home, Page Up
    {0x2E, 0x2E, 0x4C}, {0x23, 0x23, 0x4D}, {0x22, 0x22, 0x4E},   // Delete, End, Page Down
    {0x27, 0x27, 0x4F}, {0x25, 0x25, 0x50}, {0x28, 0x28, 0x51},   // Right, Left, Down
    {0x26, 0x26, 0x52},                                           // Up
    {0x90, 0x90, 0x53}, {0x6F, 0x6F, 0x54}, {0x6A, 0x6A, 0x55},   // Num Lock, keypad / *
    {0x6D, 0x6D, 0x56}, {0x6B, 0x6B, 0x57},                       // keypad - +
    {0x61, 0x69, 0x59}, {0x60, 0x60, 0x62}, {0x6E, 0x6E, 0x63},   // keypad 1-9, 0, .
    {0x5D, 0x5D, 0x65},                                           // Apps
    {0xA2, 0xA2, 0xE0}, {0xA0, 0xA0, 0xE1}, {0xA4, 0xA4, 0xE2},   // L-Ctrl, L-Shift, L-Alt
    {0x5B, 0x5B, 0xE3}, {0xA3, 0xA3, 0xE4}, {0xA1, 0xA1, 0xE5},   // L-Win, R-Ctrl, R-Shift
    {0xA5, 0xA5, 0xE6}, {0x5C, 0x5C, 0xE7},                       // R-Alt, R-Win
};

// Fire key: modifiers to their HID usages, mouse actions 240-246 kept.
uint8_t FireKeyCode(unsigned key) {
    // Codes 240-246 pass through as they are; any other key goes through VirtualKeyToHid, which
    // gives 0 for codes it does not list.
    switch (key) {
    case 0x5B: return 0xE3;
    case 0x5C: return 0xE7;
    case 0xA0: return 0xE1;
    case 0xA1: return 0xE5;
    case 0xA2: return 0xE0;
    case 0xA3: return 0xE4;
    case 0xA4: return 0xE2;
    case 0xA5: return 0xE6;
    default: return key >= 240 && key <= 246 ? uint8_t(key) : VirtualKeyToHid(key);
    }
}

// Macro events: left and right modifiers alike, left/right/middle click kept.
uint8_t MacroKeyCode(unsigned key) {
    // The generic Shift, Ctrl and Alt codes (16, 17, 18) and both side variants all map to the
    // left-hand HID usages, and both Win keys map to 0xE3.
    switch (key) {
    case 16: case 160: case 161: return 0xE1;
    case 17: case 162: case 163: return 0xE0;
    case 18: case 164: case 165: return 0xE2;
    case 91: case 92: return 0xE3;
    case 240: case 241: case 242: return uint8_t(key);
    default: return VirtualKeyToHid(key);
    }
}

// The loop mode picks the high bits of a word ending in 0x90, and an unknown loop mode gets 0x090.
// A missing macro gives -1 so that BuildModeWords skips the button.
int64_t MacroWord(uint32_t macroId) {
    const MacroRecord* macro = MacroList().FindById(macroId);
    if (!macro) {
        LogPrint("keyinfo_to_hardware_code can't find macro id 0x%x", macroId);
        return -1;
    }
    switch (macro->dwLoopMode) {
    case 0: return 0x190;
    case 1: return 0x290;
    case 2: return 0x490;
    default: return 0x090;
    }
}

// Positions count from 1, so position 1 is words[0]; callers check the range 1..kKeyCount first.
uint32_t& WordAt(ModeWords& words, int position) { return words[size_t(position - 1)]; }

} // namespace

uint8_t VirtualKeyToHid(unsigned virtualKey) {
    // The first matching range wins; e.g. 'C' (0x43) lies in A-Z and gives 0x04 + 2 = 0x06.
    // Unlisted codes give 0.
    for (const KeyRange& r : kKeyTable)
        if (virtualKey >= r.vkFirst && virtualKey <= r.vkLast) return uint8_t(r.hidFirst + (virtualKey - r.vkFirst));
    return 0;
}

int64_t keyinfo_to_hardware_code(const KeyAssign& key) {
    const FunctionRow* row = FunctionRowOf(key.dwFunID);
    if (!row) return -1;
    const uint32_t p = key.dwParameter;
    switch (row->parameter) {
    // A function without a parameter sends its row's fixed word; a row word of 0 counts as
    // unusable and gives -1.
    case ParameterKind::None: return row->word != 0 ? int64_t(row->word) : -1;
    case ParameterKind::Keys: {
        const uint32_t c = key.stCombo;
        // stCombo holds two virtual keys in bits 16-23 and 8-15 and a byte in bits 0-7 that is
        // copied as is. From high to low the word is then HID key 1, HID key 2, that byte, 0x60.
        return int64_t(uint32_t(VirtualKeyToHid((c >> 16) & 0xFF)) << 24 |
                       uint32_t(VirtualKeyToHid((c >> 8) & 0xFF)) << 16 | (c & 0xFF) << 8 | 0x60);
    }
    case ParameterKind::Macro: return MacroWord(key.dwMacroID);
    case ParameterKind::Fire: { // count, speed, key
        const FireKeyValues f = UnpackFireParameter(p);
        // From high byte to low: count, speed, converted key, then 0x20.
        return int64_t(uint32_t(f.count) << 24 | uint32_t(f.speed) << 16 | uint32_t(FireKeyCode(f.key)) << 8 | 0x20);
    }
    case ParameterKind::DpiLock: { // the lock code of list entry p (from 1)
        uint32_t lock = 0;
        const SensorDpiTable* table = FindSensorDpiTable(uint32_t(Config().Sensor));
        // An unknown sensor or an index outside 1..nCount leaves lock 0. Only the low four bits
        // reach bits 8-11, so lock 3 gives 0x8340.
        if (table && p >= 1 && p <= table->nCount) lock = table->LockCode[p - 1];
        return int64_t(0x8040 | ((lock & 0x0F) << 8));
    }
    case ParameterKind::Custom:
    // The low four bits are cleared because BuildModeWords writes the button position there.
    case ParameterKind::Extended: return int64_t(p & ~0xFu);
    case ParameterKind::Gun: {
        const GunRecord g = UnpackGunParameter(p);
        const uint32_t option = uint32_t(g.option), gun = uint32_t(g.gun);
        // Bits 16-23 hold option shifted above a value at bit 6, masked to a byte; the gun is
        // stored plus one in bits 8-15, so gun 0 gives 0x01 there.
        return int64_t((uint32_t(g.speed) << 24) | ((((option << 6) | g.value) & 0xFF) << 16) |
                       (((gun + 1) & 0xFF) << 8) | 0xB0);
    }
    }
    // Reached only for a parameter kind the switch does not list.
    return -1;
}

ModeWords BuildModeWords(const KeyAssign (&keys)[kKeyCount], const KeyAssign (*defaults)[kKeyCount]) {
    ModeWords words;
    // Every word starts as kWordUnassigned, and buttons with no function or a failed encoding keep
    // it.
    words.fill(kWordUnassigned);
    for (int k = 0; k < kKeyCount; ++k) {
        if (keys[k].dwFunID == 0) continue;
        const int64_t word = keyinfo_to_hardware_code(keys[k]);
        if (word < 0) {
            Dialogs().SystemBox("Invaild key code", "Error");
            continue;
        }
        // Placement always comes from the first row of `defaults`, whatever mode `keys` holds.
        // Without defaults p is 0 and nothing is placed. When two buttons share an index, the
        // later one overwrites the earlier.
        const int p = defaults ? defaults[0][k].nMatrixIndex : 0;
        if (p >= 1 && p <= kKeyCount) WordAt(words, p) = uint32_t(word);
    }
    // Every word, unassigned ones included, gets its 1-based position in the low four bits; e.g.
    // words[2] ends in 0x3.
    for (int i = 0; i < kKeyCount; ++i) words[size_t(i)] = (words[size_t(i)] & ~0xFu) | uint32_t(i + 1);
    return words;
}

int StMacro_To_HdMacro(const MacroRecord& macro, uint8_t* destination) {
    // Encodes with the protocol configured as MacProtocol.
    return StMacro_To_HdMacro(macro, destination, Config().MacProtocol);
}

int StMacro_To_HdMacro(const MacroRecord& macro, uint8_t* destination, int protocol) {
    // Only protocols 1 and 2 are encoded; any other returns 0 and leaves destination untouched.
    if (protocol != 1 && protocol != 2) return 0;
    uint8_t h[kMacroBufferSize] = {};
    // A loop count of 0 is sent as 1, stored high byte first in bytes 0 and 1.
    const uint16_t loops = macro.wLoopCount ? macro.wLoopCount : 1;
    h[0] = uint8_t(loops >> 8);
    h[1] = uint8_t(loops);
    // Delays above the threshold take the four-byte long form. Protocol 1 divides short delays by
    // 10, so its threshold is ten times larger, and either way the unit count stays at most 127,
    // leaving bit 7 for the release flag.
    const uint32_t threshold = protocol == 1 ? 1270 : 127;
    size_t o = 2;
    for (const MacroEvent& e : macro.Events) {
        // An event with key 0 and delay 0 ends the list.
        if (e.wKey == 0 && e.dwDelay == 0) break;
        const bool longPause = e.dwDelay > threshold;
        // The bound leaves room for this event and the two zero bytes that close the buffer.
        if (o >= kMacroBufferSize - (longPause ? 5 : 3)) break; // the rest does not fit
        // Bit 7 set marks a key release; clear marks a press.
        uint8_t flags = e.wDown ? 0x00 : 0x80;
        const uint8_t k = MacroKeyCode(e.wKey);
        if (k == 0) LogPrint("StMacro_To_HdMacro: get wrong hid");
        if (longPause) {
            // Long form: flag with the delay modulo 100, the key, the delay divided by 100, then
            // 3; e.g. 2345 gives 45, key, 23, 3.
            h[o] = uint8_t(flags | ((e.dwDelay % 100) & 0x7F));
            h[o + 1] = k;
            h[o + 2] = uint8_t(e.dwDelay / 100);
            h[o + 3] = 3;
            o += 4;
        } else {
            // A short delay is never encoded as 0. Protocol 1 gives 1 below 10 and delay/10
            // otherwise, so 57 gives 5; protocol 2 uses the delay itself, with 0 raised to 1.
            const uint32_t units = protocol == 1 ? (e.dwDelay < 10 ? 1 : e.dwDelay / 10) : (e.dwDelay == 0 ? 1 : e.dwDelay);
            h[o] = uint8_t(flags | units);
            h[o + 1] = k;
            o += 2;
        }
    }
    h[o] = 0;
    h[o + 1] = 0;
    // The whole zero-filled buffer is copied, not only the bytes written.
    std::memcpy(destination, h, kMacroBufferSize);
    // Returns the index of the second closing zero byte, one less than the bytes used.
    return int(o + 1);
}

void AssignMacroBuffers(const ProfileFile& profile, ModeWords (&words)[kModeCount], uint8_t* buffers) {
    // Buffer numbers are handed out afresh for each write: one left over
    // from elsewhere (a stored record) would point a button at another
    // macro's buffer or at an empty one.
    for (const auto& record : MacroList()) record->Macro_Buffer_ID = 0;
    for (int m = 0; m < kModeCount; ++m) {
        for (int k = 0; k < kKeyCount; ++k) {
            const KeyAssign& key = profile.Keys[m][k];
            // Only macro functions are handled; other words stay as BuildModeWords made them.
            if (!IsMacroFunction(key.dwFunID)) continue;
            MacroRecord* macro = MacroList().FindById(key.dwMacroID);
            if (!macro) {
                LogPrint("Key[%d][%d] Set To Macro NULL", m, k);
                continue;
            }
            LogPrint("Key[%d][%d] Set To Macro 0x%08x, Macro_Buffer_ID=%d", m, k, macro->dwID,
                     int(macro->Macro_Buffer_ID));
            // Placement here comes from the button's own nMatrixIndex, not from a defaults table.
            const int p = key.nMatrixIndex;
            if (p < 1 || p > kKeyCount) {
                Dialogs().SystemBox("Matrix inx warning", "Warning");
                continue;
            }
            // A macro already numbered in this pass keeps its buffer, so buttons sharing a macro
            // share one buffer that is encoded only once.
            int id = int(macro->Macro_Buffer_ID);
            if (id < 1 || id > kDeviceMacroBuffers) {
                // A negative id from FirstFreeBufferId makes this button be skipped with a
                // warning.
                id = MacroList().FirstFreeBufferId();
                if (id < 0) {
                    Dialogs().SystemBox("Too many macro button.", "Warning");
                    continue;
                }
                macro->Macro_Buffer_ID = uint32_t(id);
                LogPrint("New Assign Buffer_ID= %d", id);
                // Buffer n lives at (n - 1) * 128.
                uint8_t* at = buffers + size_t(id - 1) * kMacroBufferSize;
                StMacro_To_HdMacro(*macro, at);
                LogHexDump(at, kMacroBufferSize, 32, "HdData: ");
            }
            uint32_t& word = WordAt(words[m], p);
            // Bits 12-15 take the buffer number, replacing what was there; the other bits are
            // kept.
            word = (word & ~0xF000u) | (uint32_t(id) << 12);
            LogPrint("Matrix[%d][%d] = 0x%08x", m, p - 1, word);
        }
    }
}

} // namespace vorla
