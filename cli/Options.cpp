/*
 * Reads a command's words against its declared option lists. Parse walks the words once, sorting
 * each into positional words or (name, value) pairs kept in the order given, and it stops at the
 * first unknown option or missing value. Has and Value search those pairs afterwards, so Parse
 * must run first. Value scans from the end, so the last of a repeated option wins.
 */
#include "cli/Options.h"

#include <cstdio>

namespace vorla::cli {

const std::vector<OptionSpec> kHelpOptions = {{"--help"}, {"-h"}};
const std::vector<OptionSpec> kProductOptions = {{"--app-dir", true}, {"--data-dir", true}};

namespace {

// A word that reads as an option: "-x" or "--xyz" (a lone "-" is a word).
bool LooksLikeOption(const std::string& a) { return a.size() > 1 && a[0] == '-'; }

} // namespace

bool Options::Parse(const std::vector<std::string>& args, std::initializer_list<std::vector<OptionSpec>> specs) {
    m_given.clear();
    m_positional.clear();
    m_error.clear();
    // Searches the lists in the order given and returns the first spec with a matching name, or
    // nullptr when none matches.
    auto find = [&](const std::string& name) -> const OptionSpec* {
        for (const auto& list : specs)
            for (const OptionSpec& o : list)
                if (name == o.name) return &o;
        return nullptr;
    };
    bool optionsEnded = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (optionsEnded || !LooksLikeOption(a)) {
            m_positional.push_back(a);
            continue;
        }
        if (a == "--") {
            optionsEnded = true;
            continue;
        }
        // The name is everything before the first '=', so "--app-dir=x" looks up "--app-dir", and
        // an unknown "--foo=1" is reported as '--foo'.
        const size_t eq = a.find('=');
        const std::string name = a.substr(0, eq);
        const OptionSpec* spec = find(name);
        if (!spec) {
            m_error = "unknown option '" + name + "'";
            return false;
        }
        if (!spec->takesValue) {
            if (eq != std::string::npos) {
                m_error = name + " takes no value";
                return false;
            }
            m_given.emplace_back(name, std::string());
        } else if (eq != std::string::npos) {
            // An empty value after '=' is kept as it is: "--app-dir=" records an empty string.
            m_given.emplace_back(name, a.substr(eq + 1));
        } else if (i + 1 < args.size()) {
            // The next word is taken as the value whatever it looks like, so "--app-dir --json"
            // gives --app-dir the value "--json".
            m_given.emplace_back(name, args[++i]);
        } else {
            m_error = name + " needs a value";
            return false;
        }
    }
    return true;
}

bool Options::Has(const std::string& name) const {
    for (const auto& g : m_given)
        if (g.first == name) return true;
    return false;
}

std::string Options::Value(const std::string& name, const std::string& fallback) const {
    for (auto it = m_given.rbegin(); it != m_given.rend(); ++it)
        if (it->first == name) return it->second;
    return fallback;
}

int UsageError(const char* command, const std::string& line, const char* usage) {
    std::fprintf(stderr, "vorlactl %s: %s\n%s", command, line.c_str(), usage);
    return 2;
}

} // namespace vorla::cli
