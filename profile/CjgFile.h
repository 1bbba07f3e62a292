// Profile files (.cjg): one profile record followed by ten macro slots
// holding the macros its buttons use, so a profile moves to another computer
// together with its macros.
#pragma once

#include "macro/MacroLibrary.h"
#include "platform/Message.h"
#include "record/ProfileRecord.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vorla {

constexpr int kCjgMacroSlots = 10;
constexpr size_t kCjgSize = 2148 + 834 * kCjgMacroSlots; // 10488
constexpr const char* kCjgFilter = "cjg(*.cjg)|*.cjg|";

// A macro button whose macro did not fit into the file's ten slots.
struct LeftOutMacro {
    int mode;   // 0..2
    int button; // 0..9
    uint32_t macroId;
};

// The file's bytes: the profile, then one slot per macro button (mode by
// mode, button by button) whose macro exists in MacroList. At most ten: a
// profile with more macro buttons keeps the first ten, says so in the log
// and lists the others in `leftOut`.
std::vector<uint8_t> BuildProfileFile(const ProfileFile& profile, std::vector<LeftOutMacro>* leftOut = nullptr);

// Writes the file (through a temporary file renamed over the target).
bool WriteProfileFile(const std::string& path, const ProfileFile& profile, int& error,
                      std::vector<LeftOutMacro>* leftOut = nullptr);

enum class CjgImportResult { Ok, OpenFailed, ReadFailed, NotAProfile, MacroRefused };

// Reads a profile file into `current`: its macros are added to the library
// with fresh ids and the buttons point at them; the record replaces
// `current` but keeps its id. A file shorter than 10488 bytes counts as
// zero-filled. On any failure `current` is unchanged; `error` receives the
// reason of OpenFailed (see platform/FileIo.h). Only a regular file is read.
CjgImportResult ImportProfileFile(const std::string& path, ProfileFile& current, MacroLibrary& library,
                                  int* error = nullptr);

// The export and import of the main window: they ask for the file and show
// what went wrong. Return true when the profile was written / replaced.
bool ExportProfileWithDialog(HWND owner, const ProfileFile& profile);
bool ImportProfileWithDialog(HWND owner, ProfileFile& current, MacroLibrary& library);

} // namespace vorla
