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
#include <vector>

namespace vorla {

class MarkupDocument;

// The text of `key` ("tc_ok", "tc_chiji3", ...); the empty string for a key
// that the language file does not carry.
const std::string& Text(const std::string& key);

// Sets one text (loading, tests).
void SetText(const std::string& key, const std::string& value);

// Empties the table (tests).
void ClearTexts();

// Empties the table, then reads `path` and takes every key the file has
// (a text the program adds needs only its key in the file). False when the
// file cannot be read or parsed; every text is empty then. Nothing is
// logged or shown (the log is not running yet at this point of start-up).
bool LoadTexts(const std::string& path);

// Every key that has a text now, sorted.
std::vector<std::string> LoadedTextKeys();

// The product's known keys (206): the named keys, then tc_chiji1..21 and
// tc_ex1..5. Not a filter of what is loaded: `vorlactl config` lists those
// of them a language file leaves empty.
const std::vector<std::string>& TextKeys();

// The text of one key in a parsed document, by the rule above.
std::string LookupText(const MarkupDocument& doc, const std::string& key);

// Fallbacks of the few keys that cannot stay empty where they are used.
constexpr const char* kDefaultMutexName = "MUTEX_BY_5730";
constexpr const char* kDefaultWriteError = "   Update settings failed!      ";

} // namespace vorla
