// The catalogue of button functions: the label of an assignment, the
// function menu, turning a menu choice into an assignment, storing it with
// its rules, and repairing assignments from the sensor's defaults.
#pragma once

#include "buttons/FireKey.h"
#include "buttons/FunctionIds.h"
#include "buttons/FunctionTable.h"
#include "platform/Message.h"
#include "record/ProfileRecord.h"
#include "resources/MenuExItem.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace vorla {

// What the catalogue needs to know of the configuration and the sensor.
struct CatalogueConfig {
    bool menuDB = false;          // MenuDB: double clicks offered
    bool menuRate = false;        // MenuRate: report-rate switch offered
    bool modeSwitch = false;      // MDSW: mode switch offered
    bool fw15 = false;            // FW == 15: gun presets
    uint32_t customKeyCode = 0;   // CustomkeyCode
    uint32_t showEx = 0x10101;    // ShowEx: one byte per mode
    std::array<uint32_t, 4> exKey{}; // ExKey1..4
    std::array<uint8_t, 28> snipMenu{}; // SnipMenu bytes
    int comboRec = 1;             // ComboRec: modifier boxes in the capture dialog
    std::vector<int> dpiList;     // DPI list of the current sensor (empty: none)
    KeyAssign defaults[kModeCount][kKeyCount]{}; // default table of the current sensor
};

// The process-wide catalogue configuration (filled at start-up).
CatalogueConfig& Catalogue();

constexpr size_t kFunctionMenuMax = 50;

// The name of a fire key's key: the mouse actions 0xF0..0xF6 by their
// texts, every other code by its key name.
std::string FireKeyName(uint8_t key);

// The guns of the gun presets by index: "M4", "AKM", "M16", "UMP9",
// "SCAR-L", "TOMPSON", "UZI"; "" for any other index.
const char* GunName(unsigned gun);

// The label of a gun preset: "Gun preset", the gun and its option ("4X").
std::string GunPresetText(unsigned gun, int option);

// The label of an assignment; empty for an unknown function.
std::string AssignmentText(const KeyAssign& key);

// The menu for the current profile (its mode decides the gun and extended
// items). At most 50 items: top-level items first, then the media, DPI and
// sniper sub-lists.
std::vector<MenuExItem> BuildFunctionMenu(const ProfileFile* current);
// The counting form: the number of top-level items.
int CountFunctionMenu(const ProfileFile* current);

// How many extended keys (0..4) the menu lists in a mode whose ShowEx byte
// is set: keys 0, 1, ... up to the first whose text is empty.
int ListedExtendedKeys();

// One line for each extended key the menu offers in some mode while its
// ExKey value is 0 (choosing it only answers "Wrong Ex Key Index"):
// "ExKey3=0, but the menu offers tc_ex3 (\"Angle snapping\")".
std::vector<std::string> CheckExtendedKeys();

// What the dialog of a function's parameter answered.
struct ParameterAnswer {
    uint32_t macroId = 0;      // Macro: the chosen macro
    uint32_t combo = 0;        // Keys: the captured keys (MakeCombo)
    FireKeyValues fire;        // Fire: key, speed and count as entered
    uint32_t gunParameter = 0; // Gun: the packed preset (PackGunParameter)
    bool gunTrigger = false;   // Gun: the trigger choice, bit 1 of the profile's gun options
};

// What a menu choice asks: the function's parameter kind (AsksUser) and
// what the dialog starts from.
struct ParameterQuestion {
    ParameterKind kind;
    KeyAssign current{};   // the button's assignment now (a fire key or gun preset there is the start)
    std::string prompt;    // Keys: the capture box's prompt
    bool modifierBoxes;    // Keys: the capture box shows modifier boxes (ComboRec)
};

// The faces' answers to a menu choice: the window opens the dialog of the
// question's kind, the command line answers with what it was given, tests
// script them. Ask returns false when cancelled.
class AssignmentDialogs {
public:
    virtual ~AssignmentDialogs() = default;
    virtual bool Ask(HWND owner, const ParameterQuestion& question, ParameterAnswer& answer) = 0;
    // The user agreed to go to the macro page (no macros yet).
    virtual void OpenMacroPage() = 0;
};

enum class StoreResult { Stored, Refused, Nothing };

// A menu choice for button `button` (0..9) of the current mode: opens what
// the function needs, then stores it. Returns what happened.
StoreResult SelectionToAssignment(HWND owner, ProfileFile* current, uint32_t id, int button,
                                  AssignmentDialogs& dialogs);

// Stores an assignment with the left-button guard and the mode-switch rule.
StoreResult StoreAssignment(HWND owner, ProfileFile& profile, int button, KeyAssign assignment);

// Replaces every entry of the mode whose label is empty with its default.
void RepairAssignments(ProfileFile& profile, int mode);

// Replaces every macro entry whose macro is gone with its default; returns
// whether anything changed.
bool ResetDeletedMacroKeys(ProfileFile& profile);

} // namespace vorla

namespace vorla {

// Fills Catalogue() from the configuration, the current sensor definition
// and the default button table (start-up, and after the sensor changed).
void LoadCatalogueFromConfig();

} // namespace vorla
