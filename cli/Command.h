// vorlactl sub-commands. Each cli/Cmd*.cpp registers its command with a
// static CommandRegistrar; cli/main.cpp dispatches on the first argument.
#pragma once

#include <string>
#include <vector>

namespace vorla::cli {

using CommandFn = int (*)(const std::vector<std::string>& args);

struct Command {
    const char* name;    // "config", "profile", "macro", "device", "vmouse"
    const char* summary; // one line for `vorlactl --help`
    CommandFn run;       // gets the arguments after the command name; returns the exit status
};

struct CommandRegistrar {
    CommandRegistrar(const char* name, const char* summary, CommandFn run);
};

const std::vector<Command>& Commands();

// Small helpers shared by the commands (their options: cli/Options.h).
// JSON string literal of a text: UTF-8 always (bytes that are not UTF-8
// become U+FFFD).
std::string JsonString(const std::string& text);

// A number on the command line: decimal digits only (no sign, no blank, no
// other base), at most nine of them. False for anything else, which the
// commands treat as a usage error.
bool ParseCount(const std::string& text, unsigned long& value);

} // namespace vorla::cli
