/*
 * Reads, writes and applies the per-program profile rules kept in apps.txt. ParseAppRules builds
 * the rules in a local copy and hands them over only when every line is good; on any error it
 * clears the caller's rules. FormatAppRules writes text that ParseAppRules reads back.
 * LoadAppRules reads the file with a size cap, parses it, and can move a broken file aside.
 * SaveAppRules writes the formatted text in one step. Class names compare by ASCII letters without
 * case, program names by a file-name comparison.
 */
#include "focus/AppRules.h"

#include "app/Log.h"
#include "base/Ascii.h"
#include "base/Path.h"
#include "platform/FileAccess.h"
#include "platform/FileIo.h"

#include <filesystem>

namespace vorla {

namespace {

// The file is read up to one byte past this, so a larger file shows as bytes.size() >
// kMaxRulesFileBytes rather than as a cut-off text.
constexpr size_t kMaxRulesFileBytes = 256 * 1024;

// Removing '\r' as well lets files with CRLF line ends parse like LF ones.
std::string Trim(const std::string& s) {
    const size_t b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return std::string();
    const size_t e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

const char* KindWord(RuleKind kind) { return kind == RuleKind::Program ? "program" : "class"; }

// Class names always ignore ASCII case; program names use the comparison passed in.
bool SameName(RuleKind kind, const std::string& a, const std::string& b, NamesEqual namesEqual) {
    if (kind == RuleKind::Class) return EqualNoCaseAscii(a, b);
    return namesEqual(a, b);
}

// "1".."5" -> 1..5, else 0.
int ProfileNumber(const std::string& word) { return word.size() == 1 && word[0] >= '1' && word[0] <= '5' ? word[0] - '0' : 0; }

} // namespace

// Each heading line starts with '#', so ParseAppRules skips the heading when the text is read
// back.
std::string FormatAppRules(const AppRules& rules) {
    std::string text =
        "# Vorla: the profile that follows the program in front.\n"
        "# program FILE NAME = PROFILE (1-5), class WINDOW CLASS = PROFILE,\n"
        "# other = PROFILE or leave (every other program).\n";
    for (const AppRule& r : rules.rules)
        text += std::string(KindWord(r.kind)) + " " + r.name + " = " + std::to_string(r.profile) + "\n";
    text += "other = " + (rules.other == kLeaveProfile ? std::string("leave") : std::to_string(rules.other)) + "\n";
    return text;
}

// `lineNo` counts every line, blank and comment lines included, so an error names the line as an
// editor shows it.
bool ParseAppRules(const std::string& text, AppRules& rules, std::string& error) {
    AppRules read;
    bool otherSeen = false;
    size_t start = 0;
    for (int lineNo = 1; start < text.size(); ++lineNo) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string line = Trim(text.substr(start, end - start));
        start = end + 1;
        auto fail = [&](const std::string& why) {
            error = "line " + std::to_string(lineNo) + ": " + why;
            rules = AppRules{};
            return false;
        };
        if (line.empty() || line[0] == '#') continue;
        // The last '=' splits the line, so a name may contain '='. "program a=b.exe = 2" gives the
        // name "a=b.exe" and the profile 2.
        const size_t eq = line.rfind('=');
        if (eq == std::string::npos) return fail("\"" + line + "\" has no \"= PROFILE\"");
        const std::string left = Trim(line.substr(0, eq)), right = Trim(line.substr(eq + 1));
        if (left == "other") {
            if (otherSeen) return fail("\"other\" is given twice");
            otherSeen = true;
            // ProfileNumber returns 0 for anything but "1".."5", and 0 here means a bad value.
            if (right == "leave") read.other = kLeaveProfile;
            else if (!(read.other = ProfileNumber(right))) return fail("\"" + right + "\" is not a profile 1-5 or leave");
            continue;
        }
        // The kind word ends at the first space or tab; the name keeps any inner spaces.
        const size_t space = left.find_first_of(" \t");
        const std::string word = left.substr(0, space);
        RuleKind kind;
        if (word == "program") kind = RuleKind::Program;
        else if (word == "class") kind = RuleKind::Class;
        else return fail("\"" + word + "\" is not program, class or other");
        const std::string name = space == std::string::npos ? std::string() : Trim(left.substr(space));
        if (name.empty()) return fail(std::string(KindWord(kind)) + " without a name");
        const int profile = ProfileNumber(right);
        if (!profile) return fail("\"" + right + "\" is not a profile 1-5");
        // Duplicates are checked within one kind, so "program x" and "class x" may both be
        // present.
        for (const AppRule& r : read.rules)
            if (r.kind == kind && SameName(kind, r.name, name, FileNamesEqual))
                return fail(std::string(KindWord(kind)) + " " + name + " is given twice");
        read.rules.push_back({kind, name, profile});
    }
    // Only reached when every line passed, so the caller's rules are never left half read.
    rules = read;
    error.clear();
    return true;
}

// Takes the text after the last '/' or '\'; a path ending in a separator gives "".
std::string ProgramFileName(const std::string& path) {
    const size_t cut = path.find_last_of("/\\");
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

// Every program rule is tried before any class rule, and within a kind the first match in list
// order wins. An empty file name or class is skipped. With no match the result is `other`, which
// may be kLeaveProfile.
int ProfileForProgram(const AppRules& rules, const FocusedProgram& program, std::string* why, NamesEqual namesEqual) {
    if (!namesEqual) namesEqual = FileNamesEqual;
    const std::string file = ProgramFileName(program.path);
    for (RuleKind kind : {RuleKind::Program, RuleKind::Class}) {
        const std::string& have = kind == RuleKind::Program ? file : program.appClass;
        if (have.empty()) continue;
        for (const AppRule& r : rules.rules)
            if (r.kind == kind && SameName(kind, r.name, have, namesEqual)) {
                if (why) *why = std::string(KindWord(kind)) + " " + r.name + " -> profile " + std::to_string(r.profile);
                return r.profile;
            }
    }
    if (why)
        *why = rules.other == kLeaveProfile ? "no rule; every other program leaves the profile"
                                            : "no rule; every other program -> profile " + std::to_string(rules.other);
    return rules.other;
}

// These checks keep the rule savable: a name starting with '#' would be read back as a comment,
// and a line break would split the rule across lines.
bool SetAppRule(AppRules& rules, RuleKind kind, const std::string& name, int profile, std::string& error) {
    const std::string clean = Trim(name);
    if (profile < 1 || profile > 5) {
        error = "the profile is 1 to 5";
        return false;
    }
    if (clean.empty() || clean.find_first_of("\r\n") != std::string::npos || clean[0] == '#') {
        error = "a program needs a name on one line, not starting with #";
        return false;
    }
    if (kind == RuleKind::Program && clean.find_first_of("/\\") != std::string::npos) {
        error = "a program rule takes the executable's file name, not a path";
        return false;
    }
    for (AppRule& r : rules.rules)
        if (r.kind == kind && SameName(kind, r.name, clean, FileNamesEqual)) {
            // Replacing also takes the new name's spelling, for example its letter case.
            r.name = clean;
            r.profile = profile;
            return true;
        }
    rules.rules.push_back({kind, clean, profile});
    return true;
}

// Removes the first match only. Set and Parse keep at most one rule per kind and name.
bool RemoveAppRule(AppRules& rules, RuleKind kind, const std::string& name) {
    const std::string clean = Trim(name);
    for (auto it = rules.rules.begin(); it != rules.rules.end(); ++it)
        if (it->kind == kind && SameName(kind, it->name, clean, FileNamesEqual)) {
            rules.rules.erase(it);
            return true;
        }
    return false;
}

AppRulesFile LoadAppRules(const std::string& dataFolder, bool setAside) {
    AppRulesFile file;
    const std::string path = dataFolder + kAppRulesFile;
    std::vector<uint8_t> bytes;
    int error = 0;
    // A missing file returns an empty AppRulesFile with `exists` false. If the file exists but
    // cannot be opened right now, it is reported and left where it is.
    if (!ReadFileBytes(path, bytes, kMaxRulesFileBytes + 1, error)) {
        if (!PathEntryExists(path)) return file;
        file.exists = true;
        file.problem = path + " cannot be read: " + FileErrorText(error);
        if (CannotOpenNow(error)) return file; // left alone: no bad file
    } else {
        file.exists = true;
        std::string why;
        if (bytes.size() > kMaxRulesFileBytes) file.problem = path + " is larger than a rules file can be";
        else if (!ParseAppRules(std::string(bytes.begin(), bytes.end()), file.rules, why))
            file.problem = path + ", " + why;
        if (file.problem.empty()) return file;
    }
    // Without `setAside` the problem is reported and the file stays. After a parse error the rules
    // are empty, since ParseAppRules cleared them.
    if (!setAside) return file;
    std::string target = path + ".bad";
    // Picks .bad, then .bad.2, .bad.3 and so on, and stops trying at .bad.9999.
    for (int n = 2; PathEntryExists(target) && n < 10000; ++n) target = path + ".bad." + std::to_string(n);
    std::error_code ec;
    std::filesystem::rename(FsPath(path), FsPath(target), ec);
    if (ec) {
        file.problem += "; moving it aside failed: " + ec.message();
    } else {
        file.keptAs = target;
        file.problem += "; it is kept as " + target + " and the rules start empty";
    }
    LogPrint("app rules: %s", file.problem.c_str());
    return file;
}

bool SaveAppRules(const std::string& dataFolder, const AppRules& rules, std::string& error) {
    const std::string text = FormatAppRules(rules);
    int code = 0;
    // The text is written through WriteFileAtomically; a failure returns false with the file error
    // in `error`.
    if (WriteFileAtomically(dataFolder + kAppRulesFile, text.data(), text.size(), code) == WriteResult::Ok) return true;
    error = "saving " + dataFolder + kAppRulesFile + " failed: " + FileErrorText(code);
    return false;
}

} // namespace vorla
