// Every button function, one row each: its id, the text that labels it on
// the button page, where the function menu offers it and when, what it takes
// besides its id (its parameter kind) and the word the mouse stores for it.
// The parameter kind decides the rest of the row's behaviour: how the label
// is made (AssignmentText), how the device word is made
// (keyinfo_to_hardware_code), which dialog a menu choice opens
// (SelectionToAssignment) and how `vorlactl profile set ... button` names it
// (ParseFunctionText, FunctionForms). A new function is a new row; a new
// kind of parameter is one case in each of those four switches.
#pragma once

#include "buttons/FunctionIds.h"

#include <cstdint>
#include <vector>

namespace vorla {

// What a function takes besides its id.
enum class ParameterKind : uint8_t {
    None,     // the id alone: labelled by `label`, its word is `word` (0: the mouse has none)
    Keys,     // a key or combination (stCombo): the key capture box
    Macro,    // a macro of the library (dwMacroID): the macro picker
    Fire,     // a fire key's key, speed and count (dwParameter): the fire-key dialog
    Gun,      // a gun preset's gun, option, value and speed (dwParameter): the gun dialog
    DpiLock,  // a step of the DPI list (dwParameter), carried by the menu item itself
    Custom,   // the configuration's CustomkeyCode (dwParameter)
    Extended, // the configuration's ExKey value of the key (dwParameter)
};

// Whether a choice of the function asks the user for its parameter.
constexpr bool AsksUser(ParameterKind k) {
    return k == ParameterKind::Keys || k == ParameterKind::Macro || k == ParameterKind::Fire || k == ParameterKind::Gun;
}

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

struct FunctionRow {
    uint32_t id;
    ParameterKind parameter;
    const char* label; // text key of the label (null: a menu parent, no label); the menu item's text unless `menuText` is set
    MenuPlace place;
    Offer offer;
    uint32_t word;                  // the device word of a ParameterKind::None row (bits 0-3 zero; 0: none)
    const char* menuText = nullptr; // text key of the menu item when it differs from the label
};

// The rows: the menu's top level in menu order first, then the media and
// DPI sub-lists in their order, then the functions the menu never offers.
const std::vector<FunctionRow>& FunctionRows();

// The row of exactly `id` (a row's own id); null when none.
const FunctionRow* FindFunctionRow(uint32_t id);

// The row a stored or chosen function id means, the one lookup for labels,
// device words, menu choices and the command line:
//   category 5 (any code) the macro row, category 2 (any code) the key
//   combination row, code 0xA4 of any other category the fire key,
//   category 11 the extended key of its code (none beyond the rows),
//   a DPI step of the menu (category 8, low byte 0xA6) the DPI lock;
//   any other id the first row of its code, whatever its category
//   (0x04000011 is the left click).
// Null for an id no row stands for.
const FunctionRow* FunctionRowOf(uint32_t id);

// The text key of a row's menu item.
inline const char* MenuTextOf(const FunctionRow& row) { return row.menuText ? row.menuText : row.label; }

// The id of the row of `kind` (the first such row); 0 when none.
uint32_t FunctionIdOfKind(ParameterKind kind);

} // namespace vorla
