// The macro record: 834 bytes, the same in memory, in a .mck file (scrambled),
// in a mac.dct slot and embedded in a .cjg profile file. MacroCodec.h reads
// and writes it little-endian, field by field.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vorla {

constexpr uint32_t MacroMagic = 0xFAFB88A0;
constexpr int kMacroNameUnits = 40;   // 39 characters + terminating 0
constexpr int kMacroEventSlots = 91;  // index 90 is always zero
constexpr int kMacroMaxEvents = 90;
constexpr size_t kMacroListMax = 2000;

// Mouse action codes that stand where a key code is expected.
enum MouseActionCode : uint16_t {
    kMouseLeft = 0xF0,
    kMouseRight = 0xF1,
    kMouseMiddle = 0xF2,
    kMouseForward = 0xF3,
    kMouseBack = 0xF4,
    kMouseWheelUp = 0xF5,
    kMouseWheelDown = 0xF6,
};

constexpr uint32_t kMacroDirtyEvents = 1u << 31;
constexpr uint32_t kMacroDirtyRepeat = 1u << 30;

#pragma pack(push, 1)

struct MacroEvent {
    uint16_t wKey;    // virtual-key code 1..255 or mouse action code 240..246
    uint16_t wDown;   // 1 press, 0 release
    uint32_t dwDelay; // pause in ms after this event
};
static_assert(sizeof(MacroEvent) == 8, "MacroEvent is 8 bytes");

struct MacroRecord {
    uint32_t dwMagicNumber;           // 0
    uint32_t dwID;                    // 4: 24-bit id
    uint32_t dwDirty;                 // 8
    uint32_t bAutoDelay;              // 12
    uint32_t dwLoopMode;              // 16
    char16_t szName[kMacroNameUnits]; // 20
    uint32_t Macro_Buffer_ID;         // 100: device buffer 1..8 during a write, else 0
    uint16_t wLoopCount;              // 104
    MacroEvent Events[kMacroEventSlots]; // 106
};

#pragma pack(pop)

static_assert(sizeof(MacroRecord) == 834, "MacroRecord is 834 bytes");
static_assert(offsetof(MacroRecord, szName) == 20);
static_assert(offsetof(MacroRecord, Macro_Buffer_ID) == 100);
static_assert(offsetof(MacroRecord, wLoopCount) == 104);
static_assert(offsetof(MacroRecord, Events) == 106);

} // namespace vorla
