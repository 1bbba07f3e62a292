// The options of one vorlactl command, declared in one place, and its
// command line read against them: the positional words in order, flags
// (--json) and options with a value (--app-dir DIR or --app-dir=DIR).
// "--" ends the options: every word after it is positional. An option the
// command does not declare, or one without its value, is a usage error
// that names it.
#pragma once

#include <string>
#include <vector>

namespace vorla::cli {

struct OptionSpec {
    const char* name; // "--json", "-h"
    bool takesValue = false;
};

// --help and -h, which every command takes.
extern const std::vector<OptionSpec> kHelpOptions;
// What the commands on a product folder take besides: --app-dir DIR
// (default: vorlactl's own folder) and --data-dir DIR (default: the
// DataFolder the product names).
extern const std::vector<OptionSpec> kProductOptions;

class Options {
public:
    // Reads `args` against the options of every list in `specs`. False, with
    // Error() saying why, for an option not declared or a value missing.
    bool Parse(const std::vector<std::string>& args, std::initializer_list<std::vector<OptionSpec>> specs);
    const std::string& Error() const { return m_error; }

    // Whether the option was given (a flag, or an option with its value).
    bool Has(const std::string& name) const;
    bool Help() const { return Has("--help") || Has("-h"); }
    // The value of an option; `fallback` when it was not given. Given twice,
    // the last one counts.
    std::string Value(const std::string& name, const std::string& fallback = std::string()) const;
    const std::vector<std::string>& Positional() const { return m_positional; }

private:
    std::vector<std::pair<std::string, std::string>> m_given;
    std::vector<std::string> m_positional;
    std::string m_error;
};

// Prints "vorlactl COMMAND: LINE" and the usage to stderr; returns 2.
int UsageError(const char* command, const std::string& line, const char* usage);

} // namespace vorla::cli
