// A colour as people write it ("#rrggbb") and as the product stores it
// (Colour: red in the low byte, then green, then blue; config/Geometry.h).
// Every place that shows, reads or converts a colour goes through Rgb,
// RedOf, GreenOf, BlueOf and these two.
#pragma once

#include "config/Geometry.h"

#include <string>

namespace vorla {

// "#rrggbb", lower-case digits.
std::string ColourHex(Colour colour);

// A colour from "#rrggbb" (either case); false for anything else.
bool ParseColourHex(const std::string& text, Colour& colour);

} // namespace vorla
