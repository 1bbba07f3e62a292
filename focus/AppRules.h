// Which profile follows which program in front: a rule per program (its
// executable's file name, or its window class / Wayland app id where no
// executable can be had) and one for every other program (a profile, or
// leave the mouse as it is). Kept in the data folder as apps.txt, a text a
// person can read and edit:
//
//     # program NAME = PROFILE, class NAME = PROFILE, other = PROFILE|leave
//     program game.exe = 3
//     class firefox = 2
//     other = leave
//
// Profiles are counted 1 to 5 as the window shows them.
#pragma once

#include "platform/FocusWatcher.h"

#include <string>
#include <vector>

namespace vorla {

constexpr const char* kAppRulesFile = "apps.txt";
constexpr int kLeaveProfile = 0; // "other = leave": the mouse keeps what it holds

enum class RuleKind { Program, Class };

struct AppRule {
    RuleKind kind = RuleKind::Program;
    std::string name;
    int profile = 1; // 1..5

    bool operator==(const AppRule& o) const { return kind == o.kind && name == o.name && profile == o.profile; }
};

struct AppRules {
    std::vector<AppRule> rules;
    int other = kLeaveProfile; // 1..5, or kLeaveProfile

    bool operator==(const AppRules& o) const { return rules == o.rules && other == o.other; }
};

// The text of the file, one rule a line, with a heading that explains it.
std::string FormatAppRules(const AppRules& rules);

// Reads the text; false with `error` naming the line and what is wrong
// (the rules are then empty). Blank lines and lines starting with '#' are
// skipped; a name given twice is an error.
bool ParseAppRules(const std::string& text, AppRules& rules, std::string& error);

// The last part of an executable's path ("C:\Games\Game.exe" -> "Game.exe").
std::string ProgramFileName(const std::string& path);

// Whether the executable file names are one by the file system's rule (on
// Windows letter case does not count).
using NamesEqual = bool (*)(const std::string&, const std::string&);

// The profile (1..5) for the program in front, or kLeaveProfile. A program
// rule for its executable's file name counts first, then a class rule
// (letter case does not count there), then "other". `why` says which rule
// decided.
int ProfileForProgram(const AppRules& rules, const FocusedProgram& program, std::string* why = nullptr,
                      NamesEqual namesEqual = nullptr);

// Adds or replaces the rule for (kind, name); false with `error` for a
// profile outside 1..5 or an empty name or one with a line break.
bool SetAppRule(AppRules& rules, RuleKind kind, const std::string& name, int profile, std::string& error);
// Removes the rule for (kind, name); false when there was none.
bool RemoveAppRule(AppRules& rules, RuleKind kind, const std::string& name);

// The rules file of a data folder (ending in '/'), read and written under
// the data folder's lock by the caller.
struct AppRulesFile {
    AppRules rules;
    bool exists = false;
    std::string problem; // why the file could not be used ("" when it could), as the user is told
    std::string keptAs;  // a broken file moved aside: where it now is
};

// Reads apps.txt. A missing file is no rules. A broken one is named in
// `problem` with its line; with `setAside` it is first moved to
// apps.txt.bad (.bad.2, ... when that exists) so a save cannot destroy it.
AppRulesFile LoadAppRules(const std::string& dataFolder, bool setAside);

// Writes apps.txt in one step; false with `error`.
bool SaveAppRules(const std::string& dataFolder, const AppRules& rules, std::string& error);

} // namespace vorla
