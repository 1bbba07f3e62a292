// Names of macros and folders of the macro library, which become file and
// folder names on disk.
#pragma once

#include <string>

namespace vorla {

enum class NameCheck { Ok, Empty, Invalid };

// A name the user typed: empty fails silently; a name holding one of
// / \ ? + = - * & % ! # or a control character, or that is "." or "..", or
// begins with "$" (the library never lists such entries), or that the file
// system cannot store (MacroNameProblem) fails with "Invalid file name.";
// otherwise the name is cut at its last dot.
NameCheck CheckMacroName(std::string& name);

// A name that came from a file (an imported profile or macro, a folder
// chosen on disk): separators and control characters become '_', a leading
// "." or "$" becomes '_' (the library never lists such names), and "." or
// ".." or an empty name becomes "_", so a path formed from it never leaves
// its folder and the library lists what was written.
std::string SafeFileName(const std::string& name);

// Whether two names are one in the library: ASCII letters fold everywhere,
// and where the file system folds more (Windows: letter case in every
// script), so does this, since the two would be one file there.
bool SameName(const std::string& a, const std::string& b);

// Why this system cannot keep a macro (NAME.mck) or folder of that name, in
// words ("the macro name "CON" cannot be used: ..."); "" when it can.
std::string MacroNameProblem(const std::string& name);

// How deep the library's folders go: a folder with more than this many
// folders above it (0: in the library's root) is not part of the library.
// Its macros are neither listed nor picked nor played, and the scans that
// meet it log its path (FolderWithinLibrary). The library's tree refuses
// such folders too.
constexpr int kLibraryMaxFolderDepth = 5;

// Whether the folder at `path`, `depth` folders below the library's root
// (0: in the root), belongs to the library; logs the ones left out.
bool FolderWithinLibrary(const std::string& path, int depth);

// The file name up to its last dot.
std::string FileTitle(const std::string& fileName);

} // namespace vorla
