/*
 * Checks and shapes macro and folder names. CheckMacroName validates a typed name and strips its
 * extension, and SafeFileName rewrites a name taken from disk so it stays inside its folder. The
 * rest compare names, explain unstorable ones, bound folder depth and strip extensions.
 */
#include "macro/MacroNames.h"

#include "app/Log.h"
#include "base/Ascii.h"
#include "platform/FileAccess.h"

#include <cctype>

namespace vorla {

namespace {
bool IsControl(unsigned char c) { return c < 0x20 || c == 0x7F; }
} // namespace

NameCheck CheckMacroName(std::string& name) {
    if (name.empty()) return NameCheck::Empty;
    for (unsigned char c : name) {
        // The '-' in this set is refused like the other characters, so a typed name with a hyphen
        // is Invalid.
        if (std::string("/\\?+=-*&%!#").find(char(c)) != std::string::npos || IsControl(c))
            return NameCheck::Invalid;
    }
    // Only the text after the last dot goes: "My.macro.mck" becomes "My.macro", ".mck" leaves
    // nothing and is Empty, and ".." cuts to "." and is Invalid.
    const auto dot = name.rfind('.');
    std::string cut = dot == std::string::npos ? name : name.substr(0, dot);
    if (cut.empty()) return NameCheck::Empty;
    if (cut == "." || cut == ".." || cut[0] == '$') return NameCheck::Invalid;
    if (!UnstorableNameReason(cut).empty() || !UnstorableNameReason(cut + ".mck").empty()) return NameCheck::Invalid;
    // The caller's name is rewritten only on Ok.
    name = cut;
    return NameCheck::Ok;
}

std::string SafeFileName(const std::string& name) {
    std::string out;
    for (unsigned char c : name) out += (c == '/' || c == '\\' || IsControl(c)) ? '_' : char(c);
    if (out.empty() || out == "." || out == "..") out = "_";
    // The check above leaves at least one character, so out[0] exists here; "$x" becomes "_x".
    if (out[0] == '.' || out[0] == '$') out[0] = '_';
    return out;
}

bool SameName(const std::string& a, const std::string& b) { return EqualNoCaseAscii(a, b) || FileNamesEqual(a, b); }

std::string MacroNameProblem(const std::string& name) {
    std::string why = UnstorableNameReason(name);
    if (why.empty()) why = UnstorableNameReason(name + ".mck");
    return why.empty() ? why : "the macro name \"" + name + "\" cannot be used: " + why;
}

bool FolderWithinLibrary(const std::string& path, int depth) {
    // Depths 0 through 5 are accepted; the log names the limit as six folders because depth counts
    // folders above.
    if (depth <= kLibraryMaxFolderDepth) return true;
    LogPrint("Macro library: %s lies deeper than %d folders; its macros are left out", path.c_str(),
             kLibraryMaxFolderDepth + 1);
    return false;
}

std::string FileTitle(const std::string& fileName) {
    const auto dot = fileName.rfind('.');
    return dot == std::string::npos ? fileName : fileName.substr(0, dot);
}

} // namespace vorla
