// An initialisation file (cfg.ini), read the way the Windows profile reader
// reads one:
//
// - "[section]" lines open a section; "key=value" lines belong to the last
//   section opened. Section and key names are compared without regard to
//   case (ASCII letters); blanks around names and values are removed.
// - When a section or a key occurs more than once, the first occurrence wins:
//   a repeated section is never searched, not even for keys the first lacks.
// - A value enclosed in one pair of matching quotes ("..." or '...') loses
//   that pair; nothing else is unquoted.
// - Lines whose first non-blank character is ';' are comments. A ';' later
//   in a line is part of the value. Lines without '=' outside a section
//   header are ignored.
// - The file may be UTF-8 (with or without byte-order mark), UTF-16 with a
//   byte-order mark, or Windows-1252; text is UTF-8 in memory.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

namespace vorla {

class IniFile {
public:
    // Reads the file. False when it cannot be read (the file is then empty,
    // so every read gives its default); `error` then holds the reason (see
    // platform/FileIo.h). Only a regular file is read, and opening never blocks.
    bool Load(const std::string& path);
    bool Load(const std::string& path, int& error);

    // The largest file read (a product's cfg.ini is a few kilobytes).
    static constexpr size_t kMaxFileBytes = 64u << 20;
    // Takes the file's text from memory (raw bytes, any supported encoding).
    void Parse(const std::string& bytes);

    bool HasKey(const std::string& section, const std::string& key) const;

    // The value of the key, or `fallback` when the key is missing. At most
    // bufferChars - 1 characters are returned (the reader's buffer size).
    std::string GetString(const std::string& section, const std::string& key, const std::string& fallback,
                          size_t bufferChars) const;

    // The integer reader: a missing key, or one with an empty value, gives
    // `fallback`; otherwise leading blanks, an optional sign and the decimal
    // digits that follow are taken (a value that starts with anything else
    // gives 0; the result wraps to 32 bits).
    int GetInt(const std::string& section, const std::string& key, int fallback) const;

private:
    struct Entry {
        std::string key; // lower case
        std::string value;
    };
    struct Section {
        std::string name; // lower case
        std::vector<Entry> entries;
        std::unordered_map<std::string, size_t> index; // key -> entry
    };
    const std::string* Find(const std::string& section, const std::string& key) const;

    std::vector<Section> m_sections;
    std::unordered_map<std::string, size_t> m_index; // section name -> section
};

// The leading decimal number of a text, as the integer reader takes it.
int LeadingDecimal(const std::string& text);

} // namespace vorla
