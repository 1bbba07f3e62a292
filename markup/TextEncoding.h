// Text files in the encodings the product files come in, turned into UTF-8.
//
// A byte-order mark decides first (UTF-8, UTF-16 little or big endian).
// Without one, an XML document's declaration names the encoding; the names
// of Latin-1 and of the Windows Western code page both mean Windows-1252
// (the system code page these files were written in; Latin-1's C1 control
// range is never text there). A file that names no encoding, or one we do
// not know, is UTF-8 when its bytes are valid UTF-8, else Windows-1252.
#pragma once

#include <string>

namespace vorla {

enum class TextEncoding { Utf8, Utf16LE, Utf16BE, Windows1252 };

struct DecodedText {
    TextEncoding encoding = TextEncoding::Utf8;
    bool hadByteOrderMark = false;
    std::string utf8; // without the byte-order mark
};

// Any text file: byte-order mark, else UTF-8 when valid, else Windows-1252.
DecodedText DecodeText(const std::string& bytes);

// An XML document: byte-order mark, else the declaration's encoding, else as
// DecodeText. UTF-16 without a byte-order mark is recognised by its "<?"
// opening.
DecodedText DecodeXml(const std::string& bytes);

// Windows-1252 (and so Latin-1) bytes as UTF-8.
std::string Windows1252ToUtf8(const std::string& bytes);

} // namespace vorla
