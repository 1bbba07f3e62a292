// .mck files: one MacroRecord, every byte scrambled, exactly 834 bytes.
#pragma once

#include "macro/MacroRecord.h"

#include <string>

namespace vorla {

enum class MacroFileResult {
    Ok,
    OpenFailed,  // "Open macro file failed. error=0x%x"
    ReadFailed,  // "Read macro file failed. error=0x%x" (also: shorter than 834 bytes)
    NotAMacro,   // "This is not a valid macro file."
    Unsupported, // "This macro contains unsupported key."
};

// The mouse-action mask that lets every mouse action pass the check (the
// macro picker offers what the library holds, supported or not).
constexpr int kAnyMouseAction = -1;

// Reads and checks a .mck file. Bytes after the 834th are never looked at.
// The record read always has Macro_Buffer_ID 0: a buffer number is only
// meaningful during one device write.
// `listedAsFile`: a folder listing has just given it as a regular file.
MacroFileResult ReadMacroFile(const std::string& path, int msKeyMask, MacroRecord& out, int& error,
                              bool listedAsFile = false);

// The message for a failed read, as the user sees it.
std::string MacroFileMessage(MacroFileResult result, int error);

// Clears the record's change bits, then writes it scrambled in one piece
// (through a temporary file renamed over the target). When the folder is
// missing it is created and the write tried once more. Returns false with
// the system error.
bool WriteMacroFile(const std::string& path, MacroRecord& record, int& error);

// Creates every missing folder of the path's directory part.
bool MakeSureFolderExist(const std::string& path);

} // namespace vorla
