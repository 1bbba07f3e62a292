// Sockets to a local peer: a Unix socket (SOCK_SEQPACKET, one packet per
// message; Linux) or loopback TCP (Linux and Windows). The address is a
// socket path or "tcp:127.0.0.1:PORT"; TCP is taken to loopback addresses
// (127.0.0.0/8) only, as what talks over these sockets has no
// authentication and never goes out to a network.
//
// Every socket is non-blocking and every wait has a deadline: errno
// ETIMEDOUT when the other side does not answer in time. Errors are errno
// values on every system (Winsock's codes are translated).
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>

namespace vorla {

// A file descriptor on Linux, a SOCKET on Windows.
#ifdef _WIN32
using Socket = std::uintptr_t;
#else
using Socket = int;
#endif
constexpr Socket kNoSocket = Socket(-1);

using SocketClock = std::chrono::steady_clock;

// The moment `timeoutMs` from now (a negative timeout: no limit).
inline SocketClock::time_point SocketDeadline(int timeoutMs) {
    return SocketClock::now() + std::chrono::milliseconds(timeoutMs < 0 ? 0 : timeoutMs);
}

// Milliseconds left until `deadline` (-1 without a limit); 0 when it passed.
int SocketWaitLeft(int timeoutMs, SocketClock::time_point deadline);

// Whether `address` names a TCP address ("tcp:...") rather than a socket path.
bool IsTcpAddress(const std::string& address);

// A loopback TCP address, host byte order.
struct TcpAddress {
    uint32_t host = 0;
    uint16_t port = 0;
};

// "tcp:127.0.0.1:PORT" -> the address; false (errno EINVAL) for anything
// else: another form, a port out of range, or an address that is not a
// loopback address. `allowAnyPort`: port 0 (a listener lets the system choose).
bool ParseTcpAddress(const std::string& address, TcpAddress& out, bool allowAnyPort = false);

// The user's id, which names the user's own socket path (0 on Windows).
uint32_t SocketUserId();

// A connected socket to `address`, or kNoSocket with errno set: ENOENT /
// ECONNREFUSED when nobody listens, ETIMEDOUT when the listener accepts
// nothing in time, EINVAL for a TCP address that is not "tcp:127.x.x.x:PORT",
// EAFNOSUPPORT for a socket path on Windows.
Socket ConnectTo(const std::string& address, int timeoutMs);

// A socket listening on the loopback TCP `address` (port 0: one the system
// chooses); `bound` is then the address clients use ("tcp:127.0.0.1:PORT").
// kNoSocket with errno set (EINVAL: not a loopback TCP address).
Socket ListenTcp(const std::string& address, std::string& bound);

void CloseSocket(Socket s);

// Whether `s` carries a byte stream (TCP) rather than packets.
bool IsStream(Socket s);

// Waits until `s` can be read (or has hung up) or written, or until the
// deadline (errno ETIMEDOUT). A negative timeout waits without limit.
bool WaitForSocket(Socket s, bool write, int timeoutMs, SocketClock::time_point deadline);

// Sends up to `size` bytes without waiting: the count, or -1 (errno EAGAIN
// when the socket's buffer is full).
long SendSome(Socket s, const uint8_t* data, size_t size);

// Receives up to `size` bytes without waiting: the count, 0 on hang-up, or
// -1 (errno EAGAIN when nothing waits). `peek` leaves the bytes waiting.
long ReceiveSome(Socket s, uint8_t* data, size_t size, bool peek = false);

} // namespace vorla
