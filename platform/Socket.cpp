// The parts of the sockets that are the same on every system.
#include "platform/Socket.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace vorla {

namespace {

// Accepts only a whole base-10 number: an overflow (errno), empty text or trailing characters
// fail, as does a value outside 1..65535 (0..65535 with allowZero). For example "8080" gives 8080,
// and "80x" fails at *end.
bool ParsePort(const char* text, bool allowZero, uint16_t& port) {
    char* end = nullptr;
    errno = 0;
    const long value = std::strtol(text, &end, 10);
    if (errno != 0 || end == text || *end != 0 || value < (allowZero ? 0 : 1) || value > 65535) return false;
    port = uint16_t(value);
    return true;
}

} // namespace

// A negative timeout means no limit (-1). Otherwise the result is the milliseconds left, clamped
// to 0; a deadline 250 ms ahead gives 250.
int SocketWaitLeft(int timeoutMs, SocketClock::time_point deadline) {
    if (timeoutMs < 0) return -1;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - SocketClock::now()).count();
    return left > 0 ? int(left) : 0;
}

bool IsTcpAddress(const std::string& address) { return address.compare(0, 4, "tcp:") == 0; }

// The last ':' separates the port, and it must come after "tcp:" so that the host is not empty.
// `out` is reset first, so a failure leaves it zeroed.
bool ParseTcpAddress(const std::string& address, TcpAddress& out, bool allowAnyPort) {
    out = TcpAddress{};
    const size_t colon = address.rfind(':');
    if (!IsTcpAddress(address) || colon == std::string::npos || colon <= 4) {
        errno = EINVAL;
        return false;
    }
    const std::string host = address.substr(4, colon - 4);
    uint16_t port = 0;
    unsigned a = 0, b = 0, c = 0, d = 0;
    char tail = 0;
    if (std::sscanf(host.c_str(), "%3u.%3u.%3u.%3u%c", &a, &b, &c, &d, &tail) != 4 || a != 127 || b > 255 ||
        c > 255 || d > 255 || !ParsePort(address.c_str() + colon + 1, allowAnyPort, port)) {
        errno = EINVAL;
        return false;
    }
    out.host = (a << 24) | (b << 16) | (c << 8) | d;
    out.port = port;
    return true;
}

} // namespace vorla
