/*
 * Linux clocks: the wall time as local calendar fields, a millisecond counter from the monotonic
 * clock, and a sleep that runs its full length.
 */
#include "platform/Clock.h"

#include <ctime>
#include <sys/time.h>
#include <time.h>

namespace vorla {

LocalTime GetLocalTime() {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    tm t{};
    localtime_r(&ts.tv_sec, &t);
    // tm_year counts from 1900 and tm_mon from 0; the milliseconds come from the nanoseconds of
    // the same reading.
    return LocalTime{unsigned(t.tm_year + 1900), unsigned(t.tm_mon + 1), unsigned(t.tm_mday),
                     unsigned(t.tm_hour),        unsigned(t.tm_min),     unsigned(t.tm_sec),
                     unsigned(ts.tv_nsec / 1000000)};
}

uint32_t GetTickCount() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    // Truncated to 32 bits, so the count wraps every 2^32 ms, about 49.7 days.
    return uint32_t(uint64_t(ts.tv_sec) * 1000u + uint64_t(ts.tv_nsec) / 1000000u);
}

void SleepMs(unsigned milliseconds) {
    timespec req{time_t(milliseconds / 1000), long(milliseconds % 1000) * 1000000L};
    // On interruption nanosleep writes the time still left into req, so the loop sleeps only the
    // remainder.
    while (nanosleep(&req, &req) != 0) {
    }
}

} // namespace vorla
