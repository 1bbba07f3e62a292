// Bytes of a MacroRecord, little-endian, field by field; and the .mck
// scramble (a fixed rotation of the bits within each byte).
#pragma once

#include "macro/MacroRecord.h"

#include <array>
#include <cstdint>
#include <string>

namespace vorla {

constexpr size_t kMacroRecordSize = sizeof(MacroRecord);
using MacroBytes = std::array<uint8_t, kMacroRecordSize>;

void EncodeMacro(const MacroRecord& record, uint8_t* out);
MacroRecord DecodeMacro(const uint8_t* in);

// .mck bytes: every byte rotated left by kMckRotation bits on writing and
// right on reading.
constexpr int kMckRotation = 3;
uint8_t ScrambleByte(uint8_t b);
uint8_t UnscrambleByte(uint8_t b);

// The name of a record (UTF-8) and setting it (cut to 39 characters).
std::string MacroName(const MacroRecord& record);
void SetMacroName(MacroRecord& record, const std::string& name);

// Number of used events: the array ends at the first entry whose key and
// pause are both 0 (at most 90).
int MacroEventCount(const MacroRecord& record);

} // namespace vorla
