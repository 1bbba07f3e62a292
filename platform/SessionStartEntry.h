// The entry that starts the program with the user's session, as text: an XDG
// autostart file on Linux (a desktop entry whose Exec line runs the program)
// and the command line of a value of the user's Run key on Windows. Both
// directions, so that what is written reads back as the same command.
// platform/SessionStart.h keeps the entry where the system looks for it.
#pragma once

#include <string>
#include <vector>

namespace vorla {

// The program's path first, then its arguments.
using StartCommand = std::vector<std::string>;

// The argument the session start gives the window: start hidden in the
// notification area.
constexpr const char* kTrayArgument = "--tray";

// One word of a desktop entry's Exec line: quoted when it holds a space or
// another character the Exec rules reserve (a quote, backquote, dollar sign
// or backslash inside escaped with a backslash); a '%' doubled.
std::string DesktopExecWord(const std::string& word);

// The words of an Exec line (the value as it stands in the file, its string
// escapes already taken off): quotes and escapes removed, "%%" read as '%',
// the launcher's field codes (%f, %U, ...) left out. Empty when the line is
// malformed (an open quote).
StartCommand DesktopExecWords(const std::string& exec);

// A whole autostart desktop entry for `command`, listed by session managers
// as `name`.
std::string AutostartDesktopEntry(const StartCommand& command, const std::string& name);

// The command an autostart desktop entry runs; empty when the text is no
// entry of type Application, has no Exec line, or the user turned it off
// (Hidden=true, X-GNOME-Autostart-enabled=false).
StartCommand AutostartCommand(const std::string& desktopEntry);

// A Windows command line: each word quoted when it holds a space, a tab or
// a quote (backslashes before a quote doubled), as the C runtime splits it.
std::string WindowsCommandLine(const StartCommand& command);

// A Windows command line split into its words by the C runtime's rules (the
// first word, the program, ends at its closing quote or the first blank).
StartCommand WindowsCommandWords(const std::string& line);

} // namespace vorla
