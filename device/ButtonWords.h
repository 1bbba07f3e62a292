// Button words (MatrixWord, one 32-bit word per button and mode) and the
// macro buffers of the key matrix block.
#pragma once

#include "macro/MacroLimits.h"
#include "macro/MacroRecord.h"
#include "record/ProfileRecord.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace vorla {

constexpr uint32_t kWordUnassigned = 0x150;

using ModeWords = std::array<uint32_t, kKeyCount>;

// HID keyboard usage of a virtual-key code; 0 when it has none.
uint8_t VirtualKeyToHid(unsigned virtualKey);

// The word of one assignment with bits 0-3 zero, or -1 when it cannot be
// expressed. Macros are looked up in MacroList; the DPI lock uses the
// current sensor's lock codes.
int64_t keyinfo_to_hardware_code(const KeyAssign& key);

// The ten words of one mode: 0x150 everywhere, then each assigned entry at
// the position that the default table (mode 1) gives its button, then the
// position in bits 0-3. "Invaild key code" for an entry that cannot be
// converted. `defaults` may be null (no positions known).
ModeWords BuildModeWords(const KeyAssign (&keys)[kKeyCount], const KeyAssign (*defaults)[kKeyCount]);

// Encodes a macro for the mouse: 128 bytes at `destination` (zero filled).
// Returns the bytes produced, or 0 (and writes nothing) when `protocol` is
// neither 1 nor 2.
int StMacro_To_HdMacro(const MacroRecord& macro, uint8_t* destination, int protocol);
// The same with the configured MacProtocol.
int StMacro_To_HdMacro(const MacroRecord& macro, uint8_t* destination);

// The macro pass over the thirty entries: hands out buffers 1..8 in
// MacroList, encodes each macro once into `buffers` (1024 bytes) and puts
// the buffer numbers into bits 12-15 of the words.
void AssignMacroBuffers(const ProfileFile& profile, ModeWords (&words)[kModeCount], uint8_t* buffers);

} // namespace vorla
