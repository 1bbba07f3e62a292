/*
 * Turns a comma-separated cfg.ini value into 32-bit numbers or bytes. ParseList cuts the text to a
 * character limit, skips runs of commas, hands each piece to ConvertPiece and gives each converted
 * value to a store callback that writes it into the caller's array. ParseNumberList and
 * ParseByteList differ only in that limit and in how a value is stored.
 */
#include "config/NumberList.h"

#include "base/Utf.h"


namespace vorla {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

int DigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'z') return c - 'a' + 10;
    if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
    // 99 is above either radix used (10 or 16), so any other character fails the `< radix` test
    // and ends the digits.
    return 99;
}

// One piece as the C library's unsigned conversion reads it (32-bit).
// False when characters are left over after the number (or there is none).
bool ConvertPiece(const std::string& piece, int radix, uint32_t& value) {
    size_t i = 0;
    while (i < piece.size() && IsBlank(piece[i])) ++i;
    bool negative = false;
    if (i < piece.size() && (piece[i] == '+' || piece[i] == '-')) negative = piece[i++] == '-';
    // The prefix is skipped only when a hex digit follows it, so the piece "0x" reads as 0
    // followed by a leftover 'x' and fails.
    if (radix == 16 && i + 1 < piece.size() && piece[i] == '0' && (piece[i + 1] == 'x' || piece[i + 1] == 'X') &&
        i + 2 < piece.size() && DigitValue(piece[i + 2]) < 16)
        i += 2;
    const size_t digitsStart = i;
    uint64_t v = 0;
    bool overflow = false;
    while (i < piece.size() && DigitValue(piece[i]) < radix) {
        v = v * uint64_t(radix) + uint64_t(DigitValue(piece[i++]));
        // Saturating keeps the 64-bit accumulator from overflowing on long digit runs; the flag
        // makes the result 0xFFFFFFFF even for a negative number.
        if (v > 0xFFFFFFFFull) overflow = true, v = 0xFFFFFFFFull;
    }
    if (i == digitsStart) return false; // no number at all: the whole piece is left over
    if (i != piece.size()) return false;
    // A negative value wraps: "-1" gives 0xFFFFFFFF.
    value = overflow ? 0xFFFFFFFFu : negative ? 0u - uint32_t(v) : uint32_t(v);
    return true;
}

template <class Store>
int ParseList(const std::string& text, size_t maxChars, int radix, int capacity, Store store) {
    const std::string copy = Utf8Length(text) <= maxChars ? text : Utf8Left(text, maxChars);
    int count = 0;
    size_t pos = 0;
    while (count < capacity) {
        while (pos < copy.size() && copy[pos] == ',') ++pos;
        if (pos >= copy.size()) break;
        size_t end = copy.find(',', pos);
        if (end == std::string::npos) end = copy.size();
        uint32_t value = 0;
        // A bad piece ends the list, and the values before it stay stored and counted: "5,x,7"
        // returns 1.
        if (!ConvertPiece(copy.substr(pos, end - pos), radix, value)) break;
        store(count++, value);
        pos = end;
    }
    return count;
}

} // namespace

int ParseNumberList(const std::string& text, int radix, uint32_t* out, int capacity) {
    return ParseList(text, 1023, radix, capacity, [out](int i, uint32_t v) { out[i] = v; });
}

int ParseByteList(const std::string& text, int radix, uint8_t* out, int capacity) {
    // Only the low 8 bits are kept: 300 is stored as 44.
    return ParseList(text, 511, radix, capacity, [out](int i, uint32_t v) { out[i] = uint8_t(v); });
}

} // namespace vorla
