/*
 * Routes log entries by level. LogStart stores the level, installs Emit as the LogSink and picks
 * the writer: debugger output for any nonzero level, or Log.txt on the desktop for level 2 once
 * that file opens. Emit drops entries while the level is 0; otherwise it cuts them for the
 * debugger output or appends them, time-stamped, to the file. The level, writer and sinks are
 * atomics read on each entry.
 */
#include "app/Log.h"

#include "platform/Clock.h"
#include "platform/FileAccess.h"
#include "platform/KnownFolders.h"

#include <atomic>
#include <cstdio>
#include <string>
#include <vector>

namespace vorla {

namespace {

constexpr long kLogFileLimit = 512000;  // larger files are emptied at log start
constexpr size_t kDebugOutputChars = 511; // the debugger output keeps 511 characters

enum class Writer { None, Debugger, File };

std::atomic<int> g_level{0};
std::atomic<Writer> g_writer{Writer::None};
std::string g_logPath;
std::atomic<DebugOutputSink> g_sink{nullptr};

void DebugOutput(const std::string& text) {
    // A sink set by SetDebugOutputSink gets the text as it is; stderr gets a line break added when
    // the text lacks one.
    if (DebugOutputSink sink = g_sink.load()) {
        sink(text);
        return;
    }
    std::string line = text;
    if (line.empty() || line.back() != '\n') line += '\n';
    std::fwrite(line.data(), 1, line.size(), stderr);
}

// Cuts to the 511 characters the debugger output keeps. Characters are
// counted as the wide text of the original counts them (UTF-16 units: a
// character beyond the basic plane takes two), never splitting one.
std::string CutForDebugger(const std::string& text) {
    size_t units = 0;
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const size_t len = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        const size_t width = len == 4 ? 2 : 1;
        // Example: 510 ASCII characters followed by a four-byte character make 512 units, so the
        // cut falls before that character and 510 bytes are returned.
        if (units + width > kDebugOutputChars) return text.substr(0, i);
        units += width;
        i += len;
    }
    return text;
}

void WriteToFile(const std::string& message) {
    std::FILE* f = OpenFile(g_logPath, "ab");
    if (!f) {
        DebugOutput("Open Log failed");
        return;
    }
    const LocalTime t = GetLocalTime();
    char stamp[32];
    std::snprintf(stamp, sizeof(stamp), "%02u:%02u.%03u   ", t.minute, t.second, t.millisecond);
    const std::string entry = std::string("\n") + stamp + message;
    // One buffered write of the whole entry: the stream is flushed once, on close.
    std::setvbuf(f, nullptr, _IOFBF, entry.size() + 1);
    std::fwrite(entry.data(), 1, entry.size(), f);
    std::fclose(f);
}

void Emit(const std::string& message) {
    if (g_level.load() == 0) return;
    switch (g_writer.load()) {
    case Writer::None:
        return;
    case Writer::Debugger:
        DebugOutput(CutForDebugger(message));
        return;
    case Writer::File:
        WriteToFile(message);
        return;
    }
}

} // namespace

void LogStart(int level) {
    g_level = level;
    SetLogSink(level == 0 ? nullptr : &Emit);
    const std::string desktop = DesktopFolder();
    g_logPath = desktop + "Log.txt";
    g_writer = Writer::Debugger;
    // Levels other than 2 stay on the debugger output, and so does level 2 when Log.txt cannot be
    // opened.
    if (level != 2) return;

    std::FILE* f = OpenFile(g_logPath, "ab");
    if (!f) {
        DebugOutput("Open Log failed");
        return;
    }
    std::fseek(f, 0, SEEK_END);
    const long size = std::ftell(f);
    std::fclose(f);
    // A file over 512000 bytes is emptied once here; entries are then appended to it.
    if (size > kLogFileLimit) {
        if (std::FILE* t = OpenFile(g_logPath, "wb")) std::fclose(t);
    }
    g_writer = Writer::File;
}

int LogLevel() { return g_level.load(); }

const std::string& LogFilePath() { return g_logPath; }

void LogHexDump(const void* bytes, size_t count, size_t perLine, const char* prefix) {
    if (g_level.load() == 0 || bytes == nullptr || count == 0) return;
    if (perLine == 0) perLine = count;
    const auto* p = static_cast<const unsigned char*>(bytes);
    const std::string pre = prefix ? prefix : "";
    constexpr size_t kLineLimit = 1024;

    // With a prefix, the first entry starts with a line break, and every entry starts with the
    // prefix and a space.
    std::string line = prefix ? "\n" + pre + " " : std::string();
    size_t inLine = 0;
    for (size_t i = 0; i < count; ++i) {
        char hex[4];
        std::snprintf(hex, sizeof(hex), "%02x ", p[i]);
        // A byte that would take the line past 1024 characters is left out of it but still counted
        // toward perLine.
        if (line.size() + 3 < kLineLimit) line += hex;
        // The last line is emitted after the loop, so 40 bytes at 16 per line give entries of 16,
        // 16 and 8 bytes.
        if (++inLine == perLine && i + 1 < count) {
            Emit(line);
            line = prefix ? pre + " " : "";
            inLine = 0;
        }
    }
    Emit(line);
}

void SetDebugOutputSink(DebugOutputSink sink) { g_sink = sink; }

} // namespace vorla
