// The default button entries of a sensor definition: "K<button>_<mode>"
// keys, each four hexadecimal numbers t, c, p, x (category, code, parameter,
// matrix index).
#pragma once

#include "config/IniFile.h"
#include "record/ProfileRecord.h"

#include <string>

namespace vorla {

// Reads K1_<mode> .. K10_<mode> (mode 1..3) of `section` into `table` and
// returns how many entries were read.
//
// Only the entries that parse are written; every other entry of `table`
// keeps what it held. The sensor reader passes one table per definition,
// zeroed before mode 1 and carried from mode to mode, so a button that mode
// 2 or 3 leaves out keeps the previous mode's entry (button 1 included).
// An entry that parses replaces the whole KeyAssign: nothing of the
// previous function (parameter, combination, macro) is left behind.
int ReadDefaultEntries(const IniFile& ini, const std::string& section, int mode, KeyAssign (&table)[kKeyCount]);

// One entry from its four numbers (t, c, p, x), with the extended-key
// messages. Exposed for the tests of the function rules.
KeyAssign MakeDefaultEntry(uint32_t t, uint32_t c, uint32_t p, uint32_t x);

} // namespace vorla
