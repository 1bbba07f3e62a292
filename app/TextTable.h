// The interface texts: one string per tc_ key, read once at start-up from
// text.xml in the application folder and never changed afterwards.
//
// text.xml holds a root element of any name, a "config" element below it and
// one element per key below that. A key is looked up in the first "config"
// element of the root; when it is not there, in a "config" element nested in
// that one, and so on. A key that is found nowhere, and every key of a file
// that cannot be read or parsed, has the empty text.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

namespace vorla {

class MarkupDocument;

class TextTable {
public:
    // Reads `path` and fills every key. False when the file cannot be read or
    // parsed; every text is empty then. Nothing is logged or shown.
    bool Load(const std::string& path);
    void Clear();

    // The text of `key`; empty for a key without text or not in the table.
    const std::string& Text(const std::string& key) const;

    // Every key of the table (206): the named keys, then tc_chiji1..21 and
    // tc_ex1..5.
    static const std::vector<std::string>& Keys();

    // The text of one key in a parsed document, by the rule above.
    static std::string Lookup(const MarkupDocument& doc, const std::string& key);

private:
    std::unordered_map<std::string, std::string> m_texts;
};

// The program's table (filled by start-up).
TextTable& AppTexts();

// Shorthand for AppTexts().Text(key).
const std::string& Text(const std::string& key);

// Fallbacks of the few keys that cannot stay empty where they are used.
constexpr const char* kDefaultMutexName = "MUTEX_BY_5730";
constexpr const char* kDefaultWriteError = "   Update settings failed!      ";

} // namespace vorla
