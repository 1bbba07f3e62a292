/*
 * Converts between "#rrggbb" text and Colour, whose byte order is the reverse, with red in the
 * lowest byte.
 */
#include "config/ColourText.h"

#include <cstdio>

namespace vorla {

std::string ColourHex(Colour colour) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "#%02x%02x%02x", RedOf(colour), GreenOf(colour), BlueOf(colour));
    return buf;
}

bool ParseColourHex(const std::string& text, Colour& colour) {
    if (text.size() != 7 || text[0] != '#') return false;
    unsigned v = 0;
    for (size_t i = 1; i < text.size(); ++i) {
        const char c = text[i];
        const int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
        if (d < 0) return false;
        v = v * 16 + unsigned(d);
    }
    // "#ff8000" gives v = 0xff8000 and Colour 0x0080ff; Rgb masks each part to one byte. On
    // failure `colour` is left unchanged.
    colour = Rgb(v >> 16, v >> 8, v);
    return true;
}

} // namespace vorla
