/*
 * Converts text between UTF-8 and UTF-16, and counts or cuts UTF-8 by code point. DecodeOne is the
 * one strict UTF-8 decoder: IsValidUtf8 stops at its first failure, while NextCodePoint turns each
 * failure into U+FFFD for Utf8ToUtf16, on which StoreUtf16Field builds. AppendUtf8 is the one
 * encoder, shared by CodePointToUtf8 and Utf16ToUtf8. Utf8Length and Utf8Left never decode: they
 * only tell lead bytes from continuation bytes (10xxxxxx).
 */
#include "base/Utf.h"

namespace vorla {

namespace {

// The value's range picks one to four bytes, with six payload bits per continuation byte; for
// example U+00E9 gives 0xC0|(0xE9>>6) = 0xC3 and 0x80|0x29 = 0xA9.
void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

// Decodes one code point at text[i] into cp and advances i past it. False
// for an invalid sequence (i then advances by one byte).
bool DecodeOne(const std::string& text, size_t& i, char32_t& cp) {
    const auto b0 = static_cast<unsigned char>(text[i++]);
    if (b0 < 0x80) {
        cp = b0;
        return true;
    }
    // The lead byte's high bits give the number of continuation bytes and the payload bits it
    // carries itself.
    int extra = 0;
    if ((b0 & 0xE0) == 0xC0) {
        extra = 1;
        cp = b0 & 0x1F;
    } else if ((b0 & 0xF0) == 0xE0) {
        extra = 2;
        cp = b0 & 0x0F;
    } else if ((b0 & 0xF8) == 0xF0) {
        extra = 3;
        cp = b0 & 0x07;
    } else {
        // A stray continuation byte, or a lead of 0xF8 or more, fails with i already one byte past
        // it.
        return false;
    }
    for (int k = 0; k < extra; ++k) {
        // On a short or bad continuation i stays on the offending byte, so the next call reads it
        // again as a new lead, and the bytes already taken stay skipped.
        if (i >= text.size()) return false;
        const auto b = static_cast<unsigned char>(text[i]);
        if ((b & 0xC0) != 0x80) return false;
        cp = (cp << 6) | (b & 0x3F);
        ++i;
    }
    // These are the smallest values for each length, so overlong forms fail; C0 80 decodes to 0
    // with one extra byte, which is below 0x80.
    static const char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
    return cp >= kMin[extra] && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF);
}

// Decodes one code point at text[i]; advances i. Invalid input gives U+FFFD.
char32_t NextCodePoint(const std::string& text, size_t& i) {
    char32_t cp = 0;
    return DecodeOne(text, i, cp) ? cp : char32_t(0xFFFD);
}

} // namespace

std::string CodePointToUtf8(char32_t cp) {
    std::string out;
    AppendUtf8(out, cp);
    return out;
}

std::string Utf16ToUtf8(const char16_t* text, size_t units) {
    std::string out;
    for (size_t i = 0; i < units && text[i] != 0; ++i) {
        char32_t cp = text[i];
        if (cp >= 0xD800 && cp <= 0xDBFF) {
            if (i + 1 < units && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
                // High and low surrogate join into one code point; D83D DE00 gives 0x10000 + (0x3D
                // << 10) + 0x200 = 0x1F600.
                cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00);
                ++i;
            } else {
                cp = 0xFFFD;
            }
        } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
            cp = 0xFFFD;
        }
        AppendUtf8(out, cp);
    }
    return out;
}

std::string Utf16ToUtf8(const std::u16string& text) { return Utf16ToUtf8(text.c_str(), text.size()); }

std::u16string Utf8ToUtf16(const std::string& text) {
    std::u16string out;
    size_t i = 0;
    while (i < text.size()) {
        const char32_t cp = NextCodePoint(text, i);
        // This splits a code point the reverse way: 0x1F600 - 0x10000 = 0xF600 gives D800 + 0x3D
        // and DC00 + 0x200.
        if (cp >= 0x10000) {
            out += char16_t(0xD800 + ((cp - 0x10000) >> 10));
            out += char16_t(0xDC00 + ((cp - 0x10000) & 0x3FF));
        } else {
            out += char16_t(cp);
        }
    }
    return out;
}

void StoreUtf16Field(char16_t* field, size_t units, const std::string& text) {
    if (units == 0) return;
    const std::u16string wide = Utf8ToUtf16(text);
    // One unit is always left for the terminating zero.
    size_t n = wide.size() < units - 1 ? wide.size() : units - 1;
    // If the cut falls just after a high surrogate, it is dropped too; with units 4 and "ab" plus
    // D83D DE00, n goes from 3 to 2.
    if (n > 0 && n < wide.size() && wide[n - 1] >= 0xD800 && wide[n - 1] <= 0xDBFF) --n;
    for (size_t i = 0; i < units; ++i) field[i] = i < n ? wide[i] : 0;
}

bool IsValidUtf8(const std::string& text) {
    size_t i = 0;
    char32_t cp = 0;
    while (i < text.size())
        if (!DecodeOne(text, i, cp)) return false;
    return true;
}

size_t Utf8Length(const std::string& text) {
    size_t n = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

std::string Utf8Left(const std::string& text, size_t count) {
    size_t i = 0, n = 0;
    while (i < text.size()) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
            // The loop stops on the lead byte of the character after the last one kept, so that
            // character's continuation bytes are kept; a count of 0 gives "".
            if (n == count) break;
            ++n;
        }
        ++i;
    }
    return text.substr(0, i);
}

} // namespace vorla
