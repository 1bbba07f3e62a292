// Every button function, one row each: its id, the text that labels it on
// the button page, where the function menu offers it and when, and the word
// the mouse stores for it. The label (AssignmentText), the menu
// (BuildFunctionMenu), the device word (keyinfo_to_hardware_code) and
// `vorlactl profile functions` are all derived from these rows; a new
// function is a new row (and, when its label, offer or word follows a new
// rule, that rule's case).
#pragma once

#include "buttons/FunctionIds.h"

#include <cstdint>
#include <vector>

namespace vorla {

// How the label of an assignment is made.
enum class FunctionLabel : uint8_t {
    None,     // no label of its own (a menu parent)
    Text,     // the text of `label`
    Keys,     // the key or combination of stCombo
    Macro,    // `label` - the macro's name
    Fire,     // `label` - the fire key's name
    Sniper,   // `label` - the locked DPI value
    Gun,      // the gun preset's gun and option
};

// Where the function menu offers the function.
enum class MenuPlace : uint8_t {
    None,  // never offered (understood when a default table or a stored profile holds it)
    Top,   // the top level, in row order
    Media, // under the media parent, in row order
    Dpi,   // under the DPI parent, in row order
};

// When the menu offers it.
enum class Offer : uint8_t {
    Always,
    InDefaults, // the sensor's default button table holds the function somewhere
    MenuRate,   // MenuRate set
    Gun,        // a current profile, FW 15 firmware, and mode 2 shown
    MenuDB,     // MenuDB set
    Extended,   // the ShowEx byte of the mode shown is set and the item's text is not empty;
                // the first empty text ends the run of extended keys
    CustomKey,  // CustomkeyCode set
    ModeSwitch, // MDSW set
    SnipMenu,   // SnipMenu byte 0 set (its DPI steps are listed under it)
};

// How the device word is made.
enum class FunctionWord : uint8_t {
    None,      // the mouse has no word for it
    Fixed,     // `word`
    Keys,      // the keys of stCombo (category 2, any code)
    Macro,     // by the macro's repeat mode (category 5, any code)
    Fire,      // count, speed and key of dwParameter
    DpiLock,   // the lock code of the DPI step in dwParameter
    Parameter, // dwParameter with bits 0-3 cleared (the custom key; category 11, any code)
    Gun,       // gun, option, speed and value of dwParameter
};

struct FunctionRow {
    uint32_t id;
    FunctionLabel labelKind;
    const char* label; // text key of the label; also the menu item's text unless `menuText` is set
    MenuPlace place;
    Offer offer;
    FunctionWord wordKind;
    uint32_t word;               // the word for FunctionWord::Fixed (bits 0-3 zero)
    const char* menuText = nullptr; // text key of the menu item when it differs from the label
};

// The rows: the menu's top level in menu order first, then the media and
// DPI sub-lists in their order, then the functions the menu never offers.
const std::vector<FunctionRow>& FunctionRows();

// The row of exactly `id`; null when none.
const FunctionRow* FindFunctionRow(uint32_t id);

// The text key of a row's menu item.
inline const char* MenuTextOf(const FunctionRow& row) { return row.menuText ? row.menuText : row.label; }

} // namespace vorla
