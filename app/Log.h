// The diagnostic log.
//
// LogStart() is called by the configuration reader right after it has read
// the Debug key: 0 = off, 2 = Log.txt on the desktop, any other value = the
// debugger output (stderr here). It installs the log as the sink of
// base/LogSink.h, through which LogPrint() reaches it from every folder.
// Nothing logs before that point; until then LogPrint() does nothing.
//
// Every entry is formatted completely and written with one write, so the
// listener and write threads may log while the window thread logs.
#pragma once

#include "base/LogSink.h"

#include <cstddef>
#include <string>

namespace vorla {

void LogStart(int level);

// Current level (0 before LogStart).
int LogLevel();

// Path of Log.txt (set by LogStart).
const std::string& LogFilePath();

// Hex dump: "%02x " per byte, `perLine` bytes per log entry; the first line
// starts with a line break. `prefix` may be null.
void LogHexDump(const void* bytes, size_t count, size_t perLine, const char* prefix);

// Test hook: where the debugger output goes (default stderr). Null restores.
using DebugOutputSink = void (*)(const std::string& text);
void SetDebugOutputSink(DebugOutputSink sink);

} // namespace vorla
