// The one place where text changes between UTF-8 (all text in memory) and
// UTF-16 (names stored in profile, macro and state records).
#pragma once

#include <cstddef>
#include <string>

namespace vorla {

// UTF-16 code units (a NUL-terminated fixed array, at most `units` long) to
// UTF-8. Unpaired surrogates become U+FFFD.
std::string Utf16ToUtf8(const char16_t* text, size_t units);
std::string Utf16ToUtf8(const std::u16string& text);

// UTF-8 to UTF-16; invalid sequences become U+FFFD.
std::u16string Utf8ToUtf16(const std::string& text);

// Stores `text` into a fixed UTF-16 field of `units` code units: at most
// units - 1 code units are kept (never splitting a surrogate pair) and the
// rest of the field is filled with zeros.
void StoreUtf16Field(char16_t* field, size_t units, const std::string& text);

// Whether the bytes are well-formed UTF-8 (no overlong forms, surrogates or
// values beyond U+10FFFF).
bool IsValidUtf8(const std::string& text);

// One code point as UTF-8.
std::string CodePointToUtf8(char32_t cp);

// Number of characters (code points) of a UTF-8 string.
size_t Utf8Length(const std::string& text);

// The first `count` characters (code points) of a UTF-8 string.
std::string Utf8Left(const std::string& text, size_t count);

} // namespace vorla
