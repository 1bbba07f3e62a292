// What the desktop backends of the mouse settings share: running a settings
// tool of the desktop (no shell: an argument vector), reading numbers the
// way the tools print them, and the pointer speed as the desktops keep it.
#pragma once

#include <string>
#include <vector>

namespace vorla {

struct CommandResult {
    bool ok = false; // ran and exited with status 0
    std::string out, err; // trailing newlines and blanks of out removed
};

// Runs `argv[0]` (looked up in PATH) with `argv`.
CommandResult RunSettingsCommand(const std::vector<std::string>& argv);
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
