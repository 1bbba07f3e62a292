// Comma-separated number lists of cfg.ini values.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace vorla {

// Splits `text` (at most 1023 characters are looked at) at commas, several
// commas in a row counting as one, and converts each piece as an unsigned
// 32-bit number in `radix` (10 or 16): leading blanks and a sign are taken,
// radix 16 also takes a 0x prefix, a negative number wraps, a too large one
// gives 0xFFFFFFFF. Stops at the first piece with characters left over after
// its number (that piece is not stored) or when `capacity` values are stored.
// Returns the number of values stored.
int ParseNumberList(const std::string& text, int radix, uint32_t* out, int capacity);

// The same for bytes: each value is stored as its low 8 bits and the text is
// cut at 511 characters.
int ParseByteList(const std::string& text, int radix, uint8_t* out, int capacity);

} // namespace vorla
