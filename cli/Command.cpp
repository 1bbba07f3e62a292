#include "cli/Command.h"

#include "base/Utf.h"
#include "base/WholeNumber.h"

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

std::string JsonString(const std::string& raw) {
    // JSON is UTF-8: bytes that are not (a file name in another encoding)
    // become U+FFFD, so that strict readers take the output.
    const std::string text = IsValidUtf8(raw) ? raw : Utf16ToUtf8(Utf8ToUtf16(raw));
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

bool ParseCount(const std::string& text, unsigned long& value) { return ParseWholeNumber(text, value); }

} // namespace vorla::cli
