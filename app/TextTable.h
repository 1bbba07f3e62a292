// The interface text table: every text the interface shows, by its tc_ key.
// Filled once at start-up from text.xml; read-only afterwards.
#pragma once

#include <string>

namespace vorla {

// The text of `key` ("tc_ok", "tc_chiji3", ...); the empty string for a key
// that the language file does not carry.
const std::string& Text(const std::string& key);

// Sets one text (loading, tests).
void SetText(const std::string& key, const std::string& value);

// Empties the table (tests).
void ClearTexts();

} // namespace vorla
