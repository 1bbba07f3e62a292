/*
 * Converts a MacroRecord to and from its fixed little-endian byte layout, one field at a time. It
 * also holds the .mck byte rotation and the helpers for the record's name and event count.
 * Encoding and decoding use the same offsets, so a record survives a round trip unchanged.
 */
#include "macro/MacroCodec.h"

#include "base/Bytes.h"
#include "base/Utf.h"

#include <cstring>

namespace vorla {

void EncodeMacro(const MacroRecord& r, uint8_t* out) {
    // The buffer is zeroed first, so every byte outside a stored field is 0.
    std::memset(out, 0, kMacroRecordSize);
    StoreU32(out + 0, r.dwMagicNumber);
    StoreU32(out + 4, r.dwID);
    StoreU32(out + 8, r.dwDirty);
    StoreU32(out + 12, r.bAutoDelay);
    StoreU32(out + 16, r.dwLoopMode);
    // The name runs in 16-bit units from byte 20 up to byte 100, where the buffer id starts.
    for (int i = 0; i < kMacroNameUnits; ++i) StoreU16(out + 20 + 2 * i, r.szName[i]);
    StoreU32(out + 100, r.Macro_Buffer_ID);
    StoreU16(out + 104, r.wLoopCount);
    for (int i = 0; i < kMacroEventSlots; ++i) {
        // Each event slot takes 8 bytes from offset 106: key, down flag, then the pause.
        uint8_t* e = out + 106 + 8 * i;
        StoreU16(e + 0, r.Events[i].wKey);
        StoreU16(e + 2, r.Events[i].wDown);
        StoreU32(e + 4, r.Events[i].dwDelay);
    }
}

MacroRecord DecodeMacro(const uint8_t* in) {
    MacroRecord r{};
    r.dwMagicNumber = LoadU32(in + 0);
    r.dwID = LoadU32(in + 4);
    r.dwDirty = LoadU32(in + 8);
    r.bAutoDelay = LoadU32(in + 12);
    r.dwLoopMode = LoadU32(in + 16);
    for (int i = 0; i < kMacroNameUnits; ++i) r.szName[i] = char16_t(LoadU16(in + 20 + 2 * i));
    r.Macro_Buffer_ID = LoadU32(in + 100);
    r.wLoopCount = LoadU16(in + 104);
    for (int i = 0; i < kMacroEventSlots; ++i) {
        const uint8_t* e = in + 106 + 8 * i;
        r.Events[i].wKey = LoadU16(e + 0);
        r.Events[i].wDown = LoadU16(e + 2);
        r.Events[i].dwDelay = LoadU32(e + 4);
    }
    return r;
}

// Rotates by kMckRotation bits. With 3, 0x81 (10000001) becomes 0x0C (00001100), and
// UnscrambleByte turns 0x0C back into 0x81.
uint8_t ScrambleByte(uint8_t b) { return uint8_t((b << kMckRotation) | (b >> (8 - kMckRotation))); }
uint8_t UnscrambleByte(uint8_t b) { return uint8_t((b >> kMckRotation) | (b << (8 - kMckRotation))); }

std::string MacroName(const MacroRecord& record) { return Utf16ToUtf8(record.szName, kMacroNameUnits); }

void SetMacroName(MacroRecord& record, const std::string& name) {
    StoreUtf16Field(record.szName, kMacroNameUnits, name);
}

int MacroEventCount(const MacroRecord& record) {
    int n = 0;
    while (n < kMacroMaxEvents && (record.Events[n].wKey != 0 || record.Events[n].dwDelay != 0)) ++n;
    return n;
}

} // namespace vorla
