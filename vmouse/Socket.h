// The connections to vorla-vmouse, on every platform: a Unix socket
// (SOCK_SEQPACKET, one packet per message; Linux) or loopback TCP (Linux and
// Windows), where each packet is sent as its length (u16, little-endian)
// and its bytes. The address is a socket path or "tcp:127.0.0.1:PORT"; TCP
// is taken to loopback addresses (127.0.0.0/8) only: the protocol has no
// authentication and never goes out to a network.
//
// Every call here is non-blocking with a deadline: errno ETIMEDOUT when the
// other side does not answer in time.
#pragma once

#include "vmouse/Protocol.h"

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#ifdef _WIN32
#include <winsock2.h>
#include <ws2tcpip.h>

#include "platform/windows/Win32.h"
#else
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#endif

namespace vmouse {

#ifdef _WIN32
using Socket = SOCKET;
constexpr Socket kNoSocket = INVALID_SOCKET;
#else
using Socket = int;
constexpr Socket kNoSocket = -1;
#endif

constexpr size_t kStreamHeader = 2; // a TCP packet's length, u16 little-endian

namespace detail {

using Clock = std::chrono::steady_clock;

inline Clock::time_point Deadline(int timeoutMs) { return Clock::now() + std::chrono::milliseconds(timeoutMs); }

// Milliseconds left until `deadline` (-1 without a limit); 0 when it passed.
inline int Left(int timeoutMs, Clock::time_point deadline) {
    if (timeoutMs < 0) return -1;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? int(left) : 0;
}

#ifdef _WIN32
inline bool WinsockReady() {
    static const bool ready = [] {
        WSADATA data;
        return ::WSAStartup(MAKEWORD(2, 2), &data) == 0;
    }();
    return ready;
}

// Winsock's error as the errno value the messages use.
inline int SocketErrno() {
    switch (::WSAGetLastError()) {
    case WSAEWOULDBLOCK:
    case WSAEINPROGRESS: return EAGAIN;
    case WSAEINTR: return EINTR;
    case WSAECONNREFUSED: return ECONNREFUSED;
    case WSAETIMEDOUT: return ETIMEDOUT;
    case WSAECONNRESET:
    case WSAECONNABORTED:
    case WSAESHUTDOWN:
    case WSAENOTCONN: return EPIPE;
    case WSAEADDRINUSE: return EADDRINUSE;
    case WSAEADDRNOTAVAIL: return EADDRNOTAVAIL;
    case WSAENETUNREACH:
    case WSAEHOSTUNREACH: return ENETUNREACH;
    case WSAEMSGSIZE: return EMSGSIZE;
    case WSAEAFNOSUPPORT: return EAFNOSUPPORT;
    case WSAENOBUFS: return ENOBUFS;
    default: return EIO;
    }
}
#else
inline int SocketErrno() { return errno; }
#endif

// Waits until `s` can be read (or has hung up) or written, or until the
// deadline (errno ETIMEDOUT). A negative timeout waits without limit.
inline bool WaitFor(Socket s, bool write, int timeoutMs, Clock::time_point deadline) {
    for (;;) {
        const int wait = Left(timeoutMs, deadline);
        if (timeoutMs >= 0 && wait == 0) {
            errno = ETIMEDOUT;
            return false;
        }
#ifdef _WIN32
        fd_set ready, failed;
        FD_ZERO(&ready);
        FD_ZERO(&failed);
        FD_SET(s, &ready);
        FD_SET(s, &failed); // a connection that failed to come about
        timeval tv{wait / 1000, (wait % 1000) * 1000};
        const int rc = ::select(0, write ? nullptr : &ready, write ? &ready : nullptr, &failed, wait < 0 ? nullptr : &tv);
        if (rc > 0) return true;
        if (rc < 0) {
            errno = SocketErrno();
            return false;
        }
#else
        pollfd p{s, short(write ? POLLOUT : POLLIN), 0};
        const int rc = ::poll(&p, 1, wait);
        if (rc > 0) return true; // ready, or hung up: the next call says which
        if (rc < 0 && errno != EINTR) return false;
#endif
    }
}

inline bool SetNonBlocking(Socket s) {
#ifdef _WIN32
    u_long on = 1;
    return ::ioctlsocket(s, FIONBIO, &on) == 0;
#else
    const int flags = ::fcntl(s, F_GETFL);
    return flags >= 0 && ::fcntl(s, F_SETFL, flags | O_NONBLOCK) == 0;
#endif
}

// Sends up to `size` bytes without waiting: the count, or -1 (errno EAGAIN
// when the socket's buffer is full).
inline long SendSome(Socket s, const uint8_t* data, size_t size) {
#ifdef _WIN32
    const int n = ::send(s, reinterpret_cast<const char*>(data), int(size), 0);
#else
    const ssize_t n = ::send(s, data, size, MSG_NOSIGNAL | MSG_DONTWAIT);
#endif
    if (n < 0) errno = SocketErrno();
    return long(n);
}

// Receives up to `size` bytes without waiting: the count, 0 on hang-up, or
// -1 (errno EAGAIN when nothing waits). `peek` leaves the bytes waiting.
inline long ReceiveSome(Socket s, uint8_t* data, size_t size, bool peek = false) {
#ifdef _WIN32
    const int n = ::recv(s, reinterpret_cast<char*>(data), int(size), peek ? MSG_PEEK : 0);
#else
    const ssize_t n = ::recv(s, data, size, MSG_DONTWAIT | (peek ? MSG_PEEK : 0));
#endif
    if (n < 0) errno = SocketErrno();
    return long(n);
}

inline bool ParsePort(const char* text, bool allowZero, uint16_t& port) {
    char* end = nullptr;
    errno = 0;
    const long value = std::strtol(text, &end, 10);
    if (errno != 0 || end == text || *end != 0 || value < (allowZero ? 0 : 1) || value > 65535) return false;
    port = uint16_t(value);
    return true;
}

} // namespace detail

// The virtual mouse's address for this user (DefaultSocketPath).
inline std::string DefaultAddress() {
#ifdef _WIN32
    return DefaultSocketPath(0);
#else
    return DefaultSocketPath(::getuid());
#endif
}

// Whether `address` names a TCP address ("tcp:...") rather than a socket path.
inline bool IsTcpAddress(const std::string& address) { return address.compare(0, 4, "tcp:") == 0; }

// "tcp:127.0.0.1:PORT" -> the address; false (errno EINVAL) for anything
// else: another form, a port out of range, or an address that is not a
// loopback address. `allowAnyPort`: port 0 (the server lets the system choose).
inline bool ParseTcpAddress(const std::string& address, sockaddr_in& out, bool allowAnyPort = false) {
    std::memset(&out, 0, sizeof(out));
    const size_t colon = address.rfind(':');
    if (!IsTcpAddress(address) || colon <= 4) {
        errno = EINVAL;
        return false;
    }
    const std::string host = address.substr(4, colon - 4);
    uint16_t port = 0;
    unsigned a = 0, b = 0, c = 0, d = 0;
    char tail = 0;
    if (std::sscanf(host.c_str(), "%3u.%3u.%3u.%3u%c", &a, &b, &c, &d, &tail) != 4 || a != 127 || b > 255 ||
        c > 255 || d > 255 || !detail::ParsePort(address.c_str() + colon + 1, allowAnyPort, port)) {
        errno = EINVAL;
        return false;
    }
    out.sin_family = AF_INET;
    out.sin_port = htons(port);
    out.sin_addr.s_addr = htonl((a << 24) | (b << 16) | (c << 8) | d);
    return true;
}

inline void CloseSocket(Socket s) {
    if (s == kNoSocket) return;
#ifdef _WIN32
    ::closesocket(s);
#else
    ::close(s);
#endif
}

// Whether `s` carries a byte stream (TCP) rather than packets.
inline bool IsStream(Socket s) {
#ifdef _WIN32
    (void)s;
    return true;
#else
    int type = 0;
    socklen_t len = sizeof(type);
    return ::getsockopt(s, SOL_SOCKET, SO_TYPE, &type, &len) == 0 && type == SOCK_STREAM;
#endif
}

// A fresh non-blocking socket for `address` (TCP or, on Linux, a Unix
// socket path) and its address; kNoSocket with errno set when it cannot be.
struct SocketAddress {
    sockaddr_storage storage{};
    socklen_t length = 0;
    const sockaddr* get() const { return reinterpret_cast<const sockaddr*>(&storage); }
};

inline Socket NewSocket(const std::string& address, SocketAddress& where, bool allowAnyPort = false) {
    if (IsTcpAddress(address)) {
#ifdef _WIN32
        if (!detail::WinsockReady()) {
            errno = EIO;
            return kNoSocket;
        }
#endif
        sockaddr_in in{};
        if (!ParseTcpAddress(address, in, allowAnyPort)) return kNoSocket;
        std::memcpy(&where.storage, &in, sizeof(in));
        where.length = sizeof(in);
#ifdef _WIN32
        const Socket s = ::WSASocketW(AF_INET, SOCK_STREAM, IPPROTO_TCP, nullptr, 0, WSA_FLAG_NO_HANDLE_INHERIT);
#else
        const Socket s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
#endif
        if (s == kNoSocket) {
            errno = detail::SocketErrno();
            return kNoSocket;
        }
        // Small packets go out at once: a request waits for its reply.
        int one = 1;
        ::setsockopt(s, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&one), sizeof(one));
        if (!detail::SetNonBlocking(s)) {
            const int err = detail::SocketErrno();
            CloseSocket(s);
            errno = err;
            return kNoSocket;
        }
        return s;
    }
#ifdef _WIN32
    errno = EAFNOSUPPORT; // Windows reaches the virtual mouse over TCP only
    return kNoSocket;
#else
    sockaddr_un un{};
    if (address.empty() || address.size() >= sizeof(un.sun_path)) {
        errno = ENAMETOOLONG;
        return kNoSocket;
    }
    un.sun_family = AF_UNIX;
    std::memcpy(un.sun_path, address.c_str(), address.size());
    std::memcpy(&where.storage, &un, sizeof(un));
    where.length = sizeof(un);
    return ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
#endif
}

// A connected non-blocking socket to `address`, or kNoSocket with errno
// set: ENOENT / ECONNREFUSED when nobody listens, ETIMEDOUT when the
// listener accepts nothing in time, EINVAL for a TCP address that is not
// "tcp:127.x.x.x:PORT".
inline Socket ConnectTo(const std::string& address, int timeoutMs) {
    const auto deadline = detail::Deadline(timeoutMs);
    for (;;) {
        SocketAddress where;
        const Socket s = NewSocket(address, where);
        if (s == kNoSocket) return kNoSocket;
        if (::connect(s, where.get(), where.length) == 0) return s;
        int err = detail::SocketErrno();
        if (IsTcpAddress(address) && (err == EINPROGRESS || err == EAGAIN)) {
            // TCP connects in the background: wait for it, then ask how it went.
            if (detail::WaitFor(s, true, timeoutMs, deadline)) {
                int soError = 0;
                socklen_t len = sizeof(soError);
                ::getsockopt(s, SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&soError), &len);
                if (soError == 0) return s;
#ifdef _WIN32
                ::WSASetLastError(soError);
                err = detail::SocketErrno();
#else
                err = soError;
#endif
            } else {
                err = errno;
            }
            CloseSocket(s);
            errno = err;
            return kNoSocket;
        }
        CloseSocket(s);
        // A full backlog of a Unix socket: the listener is busy or stuck.
        // Try again until the deadline.
        if (err == EAGAIN && detail::Clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            continue;
        }
        errno = err == EAGAIN ? ETIMEDOUT : err;
        return kNoSocket;
    }
}

// One packet on the wire: on a stream its length first.
inline std::vector<uint8_t> Framed(const std::vector<uint8_t>& packet, bool stream) {
    if (!stream) return packet;
    std::vector<uint8_t> out{uint8_t(packet.size()), uint8_t(packet.size() >> 8)};
    out.insert(out.end(), packet.begin(), packet.end());
    return out;
}

} // namespace vmouse
