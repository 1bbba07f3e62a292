// What the desktop backends of the mouse settings share: running a settings
// tool of the desktop (no shell: an argument vector), reading numbers the
// way the tools print them, and the pointer speed as the desktops keep it.
#pragma once

#include <string>
#include <vector>

namespace vorla {

struct CommandResult {
    bool ok = false;       // ran and exited with status 0
    bool timedOut = false; // still running at the time limit: ended (with what it started)
    std::string out, err;  // trailing newlines and blanks of out removed; err says so on a time-out
};

// A settings tool answers well within this (a first gsettings or
// xfconf-query may start the session's settings service); one that does not
// is stuck (a hung session bus, a settings service that does not answer).
constexpr int kSettingsCommandLimitMs = 5000;

// Runs `argv[0]` (looked up in PATH) with `argv`, at most `limitMs`: a
// command still running then is ended, with every process it started (it
// runs in a process group of its own).
CommandResult RunSettingsCommand(const std::vector<std::string>& argv, int limitMs = kSettingsCommandLimitMs);
// Whether `program` is on PATH.
bool OnPath(const std::string& program);

// "0.29999999999999999" -> 0.3, independent of the C locale.
bool ParseDecimal(const std::string& text, double& value);
// "620", "int32 620" -> 620.
bool ParseInteger(std::string text, int& value);

// Pointer speed 1..20 as the desktops' -1..1 (10 is 0.0, one step 0.1),
// written with one decimal and a point whatever the locale: "-0.3".
std::string SpeedAsUnit(int speed);
// And back, rounded and clamped to 1..20.
int SpeedFromUnit(double unit);

} // namespace vorla
