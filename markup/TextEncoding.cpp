/*
 * Turns file bytes into UTF-8, choosing one decoding per file. A byte-order mark decides first;
 * for XML, a UTF-16 "<?" opening without a mark or the declared encoding comes next; otherwise a
 * validity test picks UTF-8 or Windows-1252. Each branch returns a DecodedText that names the
 * encoding it chose. UTF-16 and Windows-1252 both pass through a string of UTF-16 units and
 * Utf16ToUtf8.
 */
#include "markup/TextEncoding.h"

#include "base/Ascii.h"

#include "base/Utf.h"

#include <cctype>

namespace vorla {

namespace {

// Windows-1252 0x80..0x9F; 0 marks the five unassigned bytes (kept as U+FFFD).
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

// Takes bytes in pairs from start and drops an odd last byte. For example, 0x3C 0x00 read
// little-endian gives the unit 0x003C.
std::string Utf16BytesToUtf8(const std::string& bytes, size_t start, bool bigEndian) {
    std::u16string units;
    units.reserve((bytes.size() - start) / 2);
    for (size_t i = start; i + 1 < bytes.size(); i += 2) {
        const auto a = static_cast<unsigned char>(bytes[i]);
        const auto b = static_cast<unsigned char>(bytes[i + 1]);
        units += char16_t(bigEndian ? (a << 8) | b : (b << 8) | a);
    }
    // Utf16ToUtf8 stops at a NUL unit; a NUL inside a text file ends its text.
    return Utf16ToUtf8(units.c_str(), units.size());
}

// Bytes are compared as unsigned char so that values above 0x7F match the prefix.
bool StartsWith(const std::string& bytes, std::initializer_list<unsigned char> prefix) {
    if (bytes.size() < prefix.size()) return false;
    size_t i = 0;
    for (unsigned char c : prefix)
        if (static_cast<unsigned char>(bytes[i++]) != c) return false;
    return true;
}

// The mark is cut from the returned text, and hadByteOrderMark is set.
bool ByteOrderMark(const std::string& bytes, DecodedText& out) {
    if (StartsWith(bytes, {0xEF, 0xBB, 0xBF})) {
        out = {TextEncoding::Utf8, true, bytes.substr(3)};
        return true;
    }
    if (StartsWith(bytes, {0xFF, 0xFE})) {
        out = {TextEncoding::Utf16LE, true, Utf16BytesToUtf8(bytes, 2, false)};
        return true;
    }
    if (StartsWith(bytes, {0xFE, 0xFF})) {
        out = {TextEncoding::Utf16BE, true, Utf16BytesToUtf8(bytes, 2, true)};
        return true;
    }
    return false;
}

// The value of encoding="..." in a leading <?xml ...?> declaration, lower case.
std::string DeclaredEncoding(const std::string& bytes) {
    // Only a declaration at byte 0 counts; leading whitespace means no declared encoding.
    if (bytes.compare(0, 5, "<?xml") != 0) return {};
    // The search covers the whole buffer, so decl is everything before the first "?>".
    const size_t end = bytes.find("?>");
    if (end == std::string::npos) return {};
    const std::string decl = bytes.substr(0, end);
    // Takes the first "encoding" in the declaration; whitespace may stand on either side of the
    // '='.
    const size_t at = decl.find("encoding");
    if (at == std::string::npos) return {};
    size_t i = at + 8;
    while (i < decl.size() && std::isspace(static_cast<unsigned char>(decl[i]))) ++i;
    if (i >= decl.size() || decl[i] != '=') return {};
    ++i;
    while (i < decl.size() && std::isspace(static_cast<unsigned char>(decl[i]))) ++i;
    if (i >= decl.size() || (decl[i] != '"' && decl[i] != '\'')) return {};
    // The value runs to the matching quote and is lowered: encoding = 'ISO-8859-1' gives
    // "iso-8859-1".
    const char quote = decl[i++];
    const size_t close = decl.find(quote, i);
    if (close == std::string::npos) return {};
    return AsciiLower(decl.substr(i, close - i));
}

bool IsWindows1252Name(const std::string& name) {
    // Exact matches only, against the lowered name. The ASCII names are included because ASCII
    // bytes read the same under Windows-1252.
    static const char* const kNames[] = {"iso-8859-1", "iso8859-1", "iso_8859-1", "latin1",  "latin-1", "l1",
                                         "windows-1252", "cp1252", "x-cp1252", "us-ascii", "ascii", "ansi"};
    for (const char* n : kNames)
        if (name == n) return true;
    return false;
}

} // namespace

std::string Windows1252ToUtf8(const std::string& bytes) {
    std::u16string units;
    units.reserve(bytes.size());
    for (unsigned char c : bytes) {
        // Bytes below 0x80 and from 0xA0 up become the code point of the same value; only 0x80 to
        // 0x9F go through the table.
        if (c >= 0x80 && c < 0xA0)
            units += kCp1252High[c - 0x80] ? kCp1252High[c - 0x80] : char16_t(0xFFFD);
        else
            units += char16_t(c);
    }
    return Utf16ToUtf8(units.c_str(), units.size());
}

DecodedText DecodeText(const std::string& bytes) {
    DecodedText out;
    if (ByteOrderMark(bytes, out)) return out;
    // Valid UTF-8, pure ASCII included, is returned unchanged.
    if (IsValidUtf8(bytes)) return {TextEncoding::Utf8, false, bytes};
    return {TextEncoding::Windows1252, false, Windows1252ToUtf8(bytes)};
}

DecodedText DecodeXml(const std::string& bytes) {
    DecodedText out;
    if (ByteOrderMark(bytes, out)) return out;
    // Without a mark, UTF-16 is recognised by "<?" with a zero byte after or before each
    // character, and decoding starts at byte 0.
    if (StartsWith(bytes, {0x3C, 0x00, 0x3F, 0x00})) return {TextEncoding::Utf16LE, false, Utf16BytesToUtf8(bytes, 0, false)};
    if (StartsWith(bytes, {0x00, 0x3C, 0x00, 0x3F})) return {TextEncoding::Utf16BE, false, Utf16BytesToUtf8(bytes, 0, true)};
    const std::string declared = DeclaredEncoding(bytes);
    // A declared Windows-1252 or Latin-1 name wins even when the bytes would also be valid UTF-8.
    if (IsWindows1252Name(declared)) return {TextEncoding::Windows1252, false, Windows1252ToUtf8(bytes)};
    // A declared UTF-8 passes the bytes through as they are.
    if (declared == "utf-8" || declared == "utf8") return {TextEncoding::Utf8, false, bytes};
    // No declaration or an unknown name falls back to DecodeText, whose mark check finds nothing
    // here.
    return DecodeText(bytes);
}

} // namespace vorla
