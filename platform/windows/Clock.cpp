/*
 * Windows clock calls: local wall time, a millisecond tick count and a millisecond sleep.
 */
#include "platform/Clock.h"

#include "platform/windows/Win32.h"

namespace vorla {

LocalTime GetLocalTime() {
    SYSTEMTIME t{};
    ::GetLocalTime(&t);
    return LocalTime{t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond, t.wMilliseconds};
}

// Truncated to 32 bits, so the count wraps about every 49.7 days.
uint32_t GetTickCount() { return uint32_t(::GetTickCount64()); }

void SleepMs(unsigned milliseconds) { ::Sleep(milliseconds); }

} // namespace vorla
