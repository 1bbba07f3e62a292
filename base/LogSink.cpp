/*
 * Formats printf-style entries and hands each to the one installed sink; nothing is formatted
 * while no sink is set.
 */
#include "base/LogSink.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <vector>

namespace vorla {

namespace {

std::atomic<LogSink> g_sink{nullptr};

std::string FormatV(const char* format, va_list args) {
    va_list copy;
    va_copy(copy, args);
    // The length is measured on a copy, since a va_list can be walked only once; a failed or empty
    // format gives an empty entry.
    const int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (n <= 0) return {};
    std::vector<char> buf(size_t(n) + 1);
    std::vsnprintf(buf.data(), buf.size(), format, args);
    return std::string(buf.data(), size_t(n));
}

} // namespace

void SetLogSink(LogSink sink) { g_sink = sink; }

void LogPrint(const char* format, ...) {
    const LogSink sink = g_sink.load();
    if (!sink) return;
    va_list args;
    va_start(args, format);
    const std::string entry = FormatV(format, args);
    va_end(args);
    sink(entry);
}

} // namespace vorla
