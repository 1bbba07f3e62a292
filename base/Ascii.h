// Letter case by ASCII rules, the same in every locale: product strings,
// device paths, key and file names are compared with these, never with the
// C library's locale-dependent tolower (under a Turkish locale 'I' is not
// the capital of 'i').
#pragma once

#include <string>

namespace vorla {

constexpr char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

inline std::string AsciiLower(std::string s) {
    for (char& c : s) c = AsciiLower(c);
    return s;
}

inline bool EqualNoCaseAscii(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
    return true;
}

} // namespace vorla
