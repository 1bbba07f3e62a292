#include "cli/Command.h"

#include "base/Path.h"
#include "base/Utf.h"
#include "platform/FileAccess.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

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
    // By the file system's identity, not the spelling: on Windows "D/PRO.DCT"
    // or a \\?\ path is pro.dct as well.
    for (const char* state : {"pro.dct", "curid.dct", "mac.dct"}) {
        if (SameFileEntry(target, dataFolder + state))
            return target + " is the data folder's " + state + "; vorlactl never writes over it";
    }
    std::error_code ec;
    const fs::path path = FsPath(target);
    const fs::file_status entry = fs::symlink_status(path, ec);
    if (ec || !fs::exists(entry)) return {}; // a new file
    std::error_code fec;
    const fs::file_status followed = fs::status(path, fec);
    const fs::file_status st = fs::is_symlink(entry) && !fec ? followed : entry;
    if (fs::is_directory(st)) return target + " is a folder";
    if (!fs::is_regular_file(st) && !fs::is_symlink(st)) return target + " is not a regular file";
    if (!force) return target + " exists; add --force to replace it";
    if (fs::is_regular_file(st) && FileIsReadOnly(target)) return target + " is read-only";
    return {};
}

} // namespace vorla::cli
