// Reading a button function back from the text the button page labels it
// with (AssignmentText), so the command line can name functions the way the
// window shows them and store them through the page's own path.
#pragma once

#include "buttons/FunctionCatalogue.h"
#include "record/ProfileRecord.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vorla {

// A function named by its text: the menu item to choose and what its dialog
// would have answered.
struct FunctionChoice : ParameterAnswer {
    uint32_t menuId = 0; // an id of BuildFunctionMenu; the answer holds what its dialog would have answered
};

// Parses `text` as the function menu offers it for `current` (its mode
// decides the gun and extended items). Accepted: every plain label of the
// menu and its sub-lists ("DPI up", "Sniper - 800"), "Macro - NAME" for a
// macro of MacroList, a key or combination ("Ctrl + C", with or without
// the "Combo key - " prefix; "L-Ctrl"/"R-Ctrl" for one side),
// "Fire - KEY" and "Gun preset GUN + OPTION" with an option the gun dialog
// offers for that gun (GunOptionOffered). Returns "" with `out` filled,
// else why the text names no offered function.
std::string ParseFunctionText(const std::string& text, const ProfileFile* current, FunctionChoice& out);

// One form of each function the menu offers for `current`, as
// ParseFunctionText accepts it: a plain label, one line per macro, per gun
// and option; "KEYS" and "KEY" stand for what the user fills in.
struct FunctionForm {
    uint32_t menuId;
    std::string text;
    const char* kind; // "plain", "macro", "keys", "fire", "gun"
};
std::vector<FunctionForm> FunctionForms(const ProfileFile* current);

// The key code of a key name as KeyName spells it (case ignored); 0 when
// none. `mouseActions` also accepts the fire key's mouse actions.
uint8_t KeyCodeOfName(const std::string& name, bool mouseActions);

} // namespace vorla
