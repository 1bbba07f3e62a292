#include "cli/Command.h"

#include "base/Utf.h"

#include <cstdio>
#include <filesystem>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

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

bool ParseCount(const std::string& text, unsigned long& value) {
    if (text.empty() || text.size() > 9) return false;
    value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + unsigned(c - '0');
    }
    return true;
}

std::string RefuseTarget(const std::string& target, const std::string& dataFolder, bool force) {
    namespace fs = std::filesystem;
    if (target.empty()) return "no file name given";
    std::error_code ec;
    const fs::path real = fs::weakly_canonical(target, ec);
    for (const char* state : {"pro.dct", "curid.dct", "mac.dct"}) {
        std::error_code sec;
        const fs::path stateFile = fs::weakly_canonical(fs::path(dataFolder) / state, sec);
        if (!ec && !sec && real == stateFile)
            return target + " is the data folder's " + state + "; vorlactl never writes over it";
    }
    struct stat st {};
    if (::lstat(target.c_str(), &st) != 0) return {}; // a new file
    struct stat followed {};
    if (S_ISLNK(st.st_mode) && ::stat(target.c_str(), &followed) == 0) st = followed;
    if (S_ISDIR(st.st_mode)) return target + " is a folder";
    if (!S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode)) return target + " is not a regular file";
    if (!force) return target + " exists; add --force to replace it";
    // Read-only by its mode (even for root, who may write anything) or to this user.
    if (S_ISREG(st.st_mode) && ((st.st_mode & 0222) == 0 || ::access(target.c_str(), W_OK) != 0))
        return target + " is read-only";
    return {};
}

} // namespace vorla::cli
