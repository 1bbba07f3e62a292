// Sockets on Linux: Unix sockets (SOCK_SEQPACKET) and loopback TCP.
#include "platform/Socket.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace vorla {

namespace {

// TcpAddress keeps the port and the IPv4 host in host byte order, so htons and htonl turn them
// into the network order that sockaddr_in needs. For example, host 0x7F000001 goes on the wire as
// 127.0.0.1.
sockaddr_in InetAddress(const TcpAddress& tcp) {
    sockaddr_in in{};
    in.sin_family = AF_INET;
    in.sin_port = htons(tcp.port);
    in.sin_addr.s_addr = htonl(tcp.host);
    return in;
}

// A fresh non-blocking TCP socket with small packets going out at once (a
// request waits for its reply).
Socket NewTcpSocket() {
    // The socket is non-blocking from the start. ConnectTo therefore gets EINPROGRESS instead of
    // blocking, and the listener from ListenTcp never blocks in accept.
    const Socket s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (s == kNoSocket) return kNoSocket;
    int one = 1;
    ::setsockopt(s, IPPROTO_TCP, TCP_NODELAY, &one, sizeof(one));
    return s;
}

} // namespace

uint32_t SocketUserId() { return uint32_t(::getuid()); }

void CloseSocket(Socket s) {
    if (s != kNoSocket) ::close(s);
}

// This is true only for the TCP sockets made here, because the Unix sockets are SOCK_SEQPACKET. It
// is also false when getsockopt fails, for example on kNoSocket.
bool IsStream(Socket s) {
    int type = 0;
    socklen_t len = sizeof(type);
    return ::getsockopt(s, SOL_SOCKET, SO_TYPE, &type, &len) == 0 && type == SOCK_STREAM;
}

bool WaitForSocket(Socket s, bool write, int timeoutMs, SocketClock::time_point deadline) {
    for (;;) {
        // The wait is worked out again on each pass from both the timeout and the deadline. A
        // negative timeoutMs skips the time-out test; otherwise a wait of 0 means the time is up,
        // and errno ETIMEDOUT tells the caller so.
        const int wait = SocketWaitLeft(timeoutMs, deadline);
        if (timeoutMs >= 0 && wait == 0) {
            errno = ETIMEDOUT;
            return false;
        }
        pollfd p{s, short(write ? POLLOUT : POLLIN), 0};
        const int rc = ::poll(&p, 1, wait);
        if (rc > 0) return true; // ready, or hung up: the next call says which
        // When poll returns 0 or is interrupted (EINTR), the loop runs again. The next pass then
        // either reports ETIMEDOUT or waits for what is left.
        if (rc < 0 && errno != EINTR) return false;
    }
}

long SendSome(Socket s, const uint8_t* data, size_t size) {
    // MSG_NOSIGNAL turns a closed peer into EPIPE instead of a SIGPIPE. MSG_DONTWAIT means -1 with
    // EAGAIN asks the caller to wait with WaitForSocket and try again.
    return long(::send(s, data, size, MSG_NOSIGNAL | MSG_DONTWAIT));
}

long ReceiveSome(Socket s, uint8_t* data, size_t size, bool peek) {
    // With peek set, the bytes stay queued, so the next receive returns them again.
    return long(::recv(s, data, size, MSG_DONTWAIT | (peek ? MSG_PEEK : 0)));
}

// An address that IsTcpAddress accepts goes to TCP; any other text is taken as a Unix socket path.
// On failure the result is kNoSocket, with errno set to the cause.
Socket ConnectTo(const std::string& address, int timeoutMs) {
    const auto deadline = SocketDeadline(timeoutMs);
    if (IsTcpAddress(address)) {
        TcpAddress tcp;
        if (!ParseTcpAddress(address, tcp)) return kNoSocket;
        const sockaddr_in in = InetAddress(tcp);
        const Socket s = NewTcpSocket();
        if (s == kNoSocket) return kNoSocket;
        if (::connect(s, reinterpret_cast<const sockaddr*>(&in), sizeof(in)) == 0) return s;
        int err = errno;
        if (err == EINPROGRESS || err == EAGAIN) {
            // TCP connects in the background: wait for it, then ask how it went.
            if (WaitForSocket(s, true, timeoutMs, deadline)) {
                int soError = 0;
                socklen_t len = sizeof(soError);
                ::getsockopt(s, SOL_SOCKET, SO_ERROR, &soError, &len);
                if (soError == 0) return s;
                err = soError;
            } else {
                err = errno;
            }
        }
        // The error is saved before CloseSocket and set again after it, so that the close cannot
        // overwrite what the caller reads.
        CloseSocket(s);
        errno = err;
        return kNoSocket;
    }
    sockaddr_un un{};
    // sun_path must keep room for the terminating NUL, hence >=. On Linux a 108-byte sun_path
    // takes a path of at most 107 characters.
    if (address.empty() || address.size() >= sizeof(un.sun_path)) {
        errno = ENAMETOOLONG;
        return kNoSocket;
    }
    un.sun_family = AF_UNIX;
    std::memcpy(un.sun_path, address.c_str(), address.size());
    for (;;) {
        // Each attempt uses a fresh socket, and a failed one is closed before the next try.
        const Socket s = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        if (s == kNoSocket) return kNoSocket;
        if (::connect(s, reinterpret_cast<const sockaddr*>(&un), sizeof(un)) == 0) return s;
        const int err = errno;
        CloseSocket(s);
        // A full backlog: the listener is busy or stuck. Try again until the deadline.
        if (err == EAGAIN && SocketClock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            continue;
        }
        // An EAGAIN still there at the deadline is reported as ETIMEDOUT.
        errno = err == EAGAIN ? ETIMEDOUT : err;
        return kNoSocket;
    }
}

Socket ListenTcp(const std::string& address, std::string& bound) {
    TcpAddress tcp;
    if (!ParseTcpAddress(address, tcp, true)) return kNoSocket;
    const Socket s = NewTcpSocket();
    if (s == kNoSocket) return kNoSocket;
    const int one = 1;
    ::setsockopt(s, SOL_SOCKET, SO_REUSEADDR, &one, sizeof(one));
    const sockaddr_in in = InetAddress(tcp);
    sockaddr_in got{};
    socklen_t len = sizeof(got);
    // getsockname reads back the real port after bind. Any failure closes the socket and keeps
    // errno.
    if (::bind(s, reinterpret_cast<const sockaddr*>(&in), sizeof(in)) != 0 || ::listen(s, 16) != 0 ||
        ::getsockname(s, reinterpret_cast<sockaddr*>(&got), &len) != 0) {
        const int err = errno;
        CloseSocket(s);
        errno = err;
        return kNoSocket;
    }
    char host[INET_ADDRSTRLEN] = {};
    ::inet_ntop(AF_INET, &got.sin_addr, host, sizeof(host));
    bound = std::string("tcp:") + host + ":" + std::to_string(ntohs(got.sin_port));
    return s;
}

} // namespace vorla
