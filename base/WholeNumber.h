// A whole number as a person types it: decimal digits only (no sign, no
// blank, no other base), at most nine of them, so it always fits. Anything
// else is not a number (`-1`, `1x`, `" 1"`, `4294967297`), never a default.
#pragma once

#include <string>

namespace vorla {

inline bool ParseWholeNumber(const std::string& text, unsigned long& value) {
    if (text.empty() || text.size() > 9) return false;
    value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + unsigned(c - '0');
    }
    return true;
}

} // namespace vorla
