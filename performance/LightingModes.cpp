/*
 * Turns lighting codes into text and converts between colour modes and the normal light's
 * Mode/LoopColo pair. LedParamCount bounds every code LedParamText accepts, and ColourModeToNormal
 * and ColourModeOfNormal undo each other over colour modes 1..7. ParamKindOfColourMode picks the
 * value set a light box uses, and OfferedColourModes decides which colour modes a menu lists.
 */
#include "performance/LightingModes.h"

namespace vorla {

const char* NormalLightingName(unsigned mode) {
    switch (mode) {
    case 2: return "Breathe";
    case 4: return "Neon";
    case 8: return "FixedOn";
    default: return "";
    }
}

const char* SwitchLightingName(unsigned mode) {
    switch (mode) {
    case 1: return "No effect";
    case 2: return "RGB effect";
    case 4: return "Neon";
    case 8: return "FixedOn";
    default: return "";
    }
}

} // namespace vorla

#include "app/TextTable.h"

#include <cstdio>

namespace vorla {

int LedParamCount(int kind) {
    switch (kind) {
    case kLedPercent: return 10;
    case kLedSeconds4to8: return 5;
    case kLedHalfTo7_5: return 15;
    case kLedHalfTo5: return 10;
    case kLedPlain: return 10;
    case kLedHertz: return 10;
    case kLedColourMode:
    case kLedColourMode2: return 7;
    default: return 0;
    }
}

std::string LedParamText(int kind, int code) {
    if (code < 1 || code > LedParamCount(kind)) return std::string();
    char buf[32];
    switch (kind) {
    case kLedPercent:
        // Each code is 10 points minus 5, except that code 10 is 100: code 1 gives "5%", code 9
        // gives "85%".
        std::snprintf(buf, sizeof buf, "%d%%", code == 10 ? 100 : code * 10 - 5);
        return buf;
    // The code plus 3: code 1 gives 4, code 5 gives 8.
    case kLedSeconds4to8: return std::to_string(code + 3) + " " + Text("tc_s");
    case kLedHalfTo7_5:
    case kLedHalfTo5:
        // Half the code: code 3 gives "1.5", code 10 gives "5.0", code 15 gives "7.5".
        std::snprintf(buf, sizeof buf, "%d.%d", code / 2, code % 2 ? 5 : 0);
        return std::string(buf) + " " + Text("tc_s");
    case kLedPlain: return std::to_string(code);
    case kLedHertz: return std::to_string(code) + " " + Text("tc_hz");
    // Only the two colour mode kinds get here. The check above has already limited the code to
    // 1..7, so keys[code - 1] stays inside the table.
    default: {
        static const char* const keys[7] = {"tc_adv_str16", "tc_adv_str17", "tc_adv_str18", "tc_adv_str20",
                                            "tc_adv_str21", "tc_adv_str22", "tc_adv_str23"};
        return Text(keys[code - 1]);
    }
    }
}

bool ColourModeToNormal(int colourMode, unsigned& mode, unsigned& loopColo) {
    // Indexed by colourMode - 1. Modes 2, 5 and 7 fall on Mode 8, modes 1, 4 and 6 on Mode 2, and
    // mode 3 on Mode 4.
    static const unsigned modes[7] = {2, 8, 4, 2, 8, 2, 8};
    static const unsigned loops[7] = {2, 2, 0, 4, 4, 1, 1};
    if (colourMode < 1 || colourMode > 7) return false;
    mode = modes[colourMode - 1];
    loopColo = loops[colourMode - 1];
    return true;
}

int ColourModeOfNormal(unsigned mode, unsigned loopColo) {
    switch (mode) {
    // A LoopColo other than 1 or 4 (for example 2) gives the plain mode of that Mode: Mode 8 with
    // LoopColo 2 gives 2.
    case 8: return loopColo == 1 ? 7 : loopColo == 4 ? 5 : 2;
    case 2: return loopColo == 1 ? 6 : loopColo == 4 ? 4 : 1;
    case 4: return 3;
    default: return 0;
    }
}

int ParamKindOfColourMode(int colourMode) {
    switch (colourMode) {
    case 2: case 5: case 7: return kLedPercent;
    case 1: case 4: case 6: return kLedSeconds4to8;
    case 3: return kLedHalfTo7_5;
    default: return 0;
    }
}

std::vector<int> OfferedColourModes(int effet) {
    // Modes 1 to 3 are always offered, and the others are appended in bit order. For example,
    // effet 5 gives {1, 2, 3, 4, 5}.
    std::vector<int> modes{1, 2, 3};
    if (effet & 1) modes.push_back(4);
    if (effet & 2) modes.push_back(6);
    if (effet & 4) modes.push_back(5);
    if (effet & 8) modes.push_back(7);
    return modes;
}

} // namespace vorla
