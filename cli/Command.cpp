#include "cli/Command.h"

#include <cstdio>

namespace vorla::cli {

namespace {
std::vector<Command>& Registry() {
    static std::vector<Command> commands;
    return commands;
}
} // namespace

CommandRegistrar::CommandRegistrar(const char* name, const char* summary, CommandFn run) {
    Registry().push_back(Command{name, summary, run});
}

const std::vector<Command>& Commands() { return Registry(); }

bool HasFlag(const std::vector<std::string>& args, const std::string& flag) {
    for (const auto& a : args)
        if (a == flag) return true;
    return false;
}

std::string FlagValue(const std::vector<std::string>& args, const std::string& name, const std::string& fallback) {
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == name && i + 1 < args.size()) return args[i + 1];
        if (args[i].compare(0, name.size() + 1, name + "=") == 0) return args[i].substr(name.size() + 1);
    }
    return fallback;
}

std::vector<std::string> Positional(const std::vector<std::string>& args, const std::vector<std::string>& valueFlags) {
    std::vector<std::string> out;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a.size() > 1 && a[0] == '-') {
            for (const auto& f : valueFlags)
                if (a == f) {
                    ++i;
                    break;
                }
            continue;
        }
        out.push_back(a);
    }
    return out;
}

std::string JsonString(const std::string& text) {
    std::string out = "\"";
    for (unsigned char c : text) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (c < 0x20) {
                char buf[8];
                std::snprintf(buf, sizeof(buf), "\\u%04x", c);
                out += buf;
            } else {
                out += char(c);
            }
        }
    }
    return out + "\"";
}

} // namespace vorla::cli
