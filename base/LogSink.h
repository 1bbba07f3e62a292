// The log's entry point for code below app/: an entry is formatted here and
// handed to the sink the program installs at start (app/Log installs the
// diagnostic log, file or debugger output, once it knows its level). Before
// that, and with the log off, entries go nowhere.
//
// The sink is called on the thread that logs; it must take entries from
// several threads at once.
#pragma once

#include <string>

namespace vorla {

using LogSink = void (*)(const std::string& entry);

// Installs `sink`; null turns logging off.
void SetLogSink(LogSink sink);

// printf-style entry; %s takes a UTF-8 string. Formatted only when a sink
// is installed.
void LogPrint(const char* format, ...) __attribute__((format(printf, 1, 2)));

} // namespace vorla
