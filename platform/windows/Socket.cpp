// Sockets on Windows: loopback TCP through Winsock (Windows reaches the
// virtual mouse over TCP only; Wine 8 has no Unix sockets).
#include <winsock2.h>
#include <ws2tcpip.h>

#include "platform/Socket.h"
#include "platform/windows/Win32.h"

#include <cerrno>
#include <cstring>

namespace vorla {

namespace {

// Starts Winsock 2.2 once, on first use; a failed start stays failed for the rest of the process.
bool WinsockReady() {
    static const bool ready = [] {
        WSADATA data;
        return ::WSAStartup(MAKEWORD(2, 2), &data) == 0;
    }();
    return ready;
}

// Winsock's error as the errno value the messages use.
int ErrnoOf(int wsaError) {
    // Maps to POSIX names so callers test EAGAIN, EPIPE and the others as on other systems; every
    // ended or reset connection becomes EPIPE and any error not listed becomes EIO.
    switch (wsaError) {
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

int SocketErrno() { return ErrnoOf(::WSAGetLastError()); }

// TcpAddress holds host and port in host byte order; they turn to network order here.
sockaddr_in InetAddress(const TcpAddress& tcp) {
    sockaddr_in in{};
    in.sin_family = AF_INET;
    in.sin_port = htons(tcp.port);
    in.sin_addr.s_addr = htonl(tcp.host);
    return in;
}

// A fresh non-blocking TCP socket with small packets going out at once (a
// request waits for its reply); kNoSocket with errno set.
Socket NewTcpSocket() {
    if (!WinsockReady()) {
        errno = EIO;
        return kNoSocket;
    }
    // WSA_FLAG_NO_HANDLE_INHERIT keeps child processes from inheriting the socket.
    const SOCKET s = ::WSASocketW(AF_INET, SOCK_STREAM, IPPROTO_TCP, nullptr, 0, WSA_FLAG_NO_HANDLE_INHERIT);
    if (s == INVALID_SOCKET) {
        errno = SocketErrno();
        return kNoSocket;
    }
    int one = 1;
    ::setsockopt(s, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&one), sizeof(one));
    u_long on = 1;
    if (::ioctlsocket(s, FIONBIO, &on) != 0) {
        // The Winsock error is read before closesocket, which could replace it.
        const int err = SocketErrno();
        ::closesocket(s);
        errno = err;
        return kNoSocket;
    }
    return Socket(s);
}

} // namespace

uint32_t SocketUserId() { return 0; }

void CloseSocket(Socket s) {
    if (s != kNoSocket) ::closesocket(SOCKET(s));
}

// Every socket here comes from NewTcpSocket, which makes only TCP stream sockets.
bool IsStream(Socket) { return true; }

bool WaitForSocket(Socket s, bool write, int timeoutMs, SocketClock::time_point deadline) {
    for (;;) {
        // The deadline is fixed by the caller, so each pass waits only what is left; once it
        // reaches 0 the next pass fails with ETIMEDOUT. A negative timeoutMs waits with no time
        // limit.
        const int wait = SocketWaitLeft(timeoutMs, deadline);
        if (timeoutMs >= 0 && wait == 0) {
            errno = ETIMEDOUT;
            return false;
        }
        fd_set ready, failed;
        FD_ZERO(&ready);
        FD_ZERO(&failed);
        FD_SET(SOCKET(s), &ready);
        FD_SET(SOCKET(s), &failed); // a connection that failed to come about
        // Milliseconds split into seconds and microseconds: a wait of 1500 gives {1, 500000}.
        timeval tv{wait / 1000, (wait % 1000) * 1000};
        // Winsock ignores select's first argument, so 0 is passed.
        const int rc = ::select(0, write ? nullptr : &ready, write ? &ready : nullptr, &failed, wait < 0 ? nullptr : &tv);
        // A return of 0 means the slice ran out, and the loop checks the deadline again.
        if (rc > 0) return true;
        if (rc < 0) {
            errno = SocketErrno();
            return false;
        }
    }
}

long SendSome(Socket s, const uint8_t* data, size_t size) {
    const int n = ::send(SOCKET(s), reinterpret_cast<const char*>(data), int(size), 0);
    // A full send buffer on this non-blocking socket fails with EAGAIN through ErrnoOf.
    if (n < 0) errno = SocketErrno();
    return long(n);
}

long ReceiveSome(Socket s, uint8_t* data, size_t size, bool peek) {
    // With peek the bytes stay queued for the next read; 0 is the peer's orderly close.
    const int n = ::recv(SOCKET(s), reinterpret_cast<char*>(data), int(size), peek ? MSG_PEEK : 0);
    if (n < 0) errno = SocketErrno();
    return long(n);
}

Socket ConnectTo(const std::string& address, int timeoutMs) {
    // Taken before parsing and socket setup, so their time counts against timeoutMs.
    const auto deadline = SocketDeadline(timeoutMs);
    if (!IsTcpAddress(address)) {
        errno = EAFNOSUPPORT; // Windows reaches the virtual mouse over TCP only
        return kNoSocket;
    }
    TcpAddress tcp;
    if (!ParseTcpAddress(address, tcp)) return kNoSocket;
    const sockaddr_in in = InetAddress(tcp);
    const Socket s = NewTcpSocket();
    if (s == kNoSocket) return kNoSocket;
    if (::connect(SOCKET(s), reinterpret_cast<const sockaddr*>(&in), sizeof(in)) == 0) return s;
    int err = SocketErrno();
    // A non-blocking connect reports WSAEWOULDBLOCK, which ErrnoOf turns into EAGAIN.
    if (err == EAGAIN) {
        // TCP connects in the background: wait for it, then ask how it went.
        if (WaitForSocket(s, true, timeoutMs, deadline)) {
            int soError = 0;
            int len = sizeof(soError);
            ::getsockopt(SOCKET(s), SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&soError), &len);
            if (soError == 0) return s;
            err = ErrnoOf(soError);
        } else {
            // errno here is ETIMEDOUT or select's error, as WaitForSocket set it.
            err = errno;
        }
    }
    CloseSocket(s);
    // Set after CloseSocket so the caller sees the connect's error.
    errno = err;
    return kNoSocket;
}

Socket ListenTcp(const std::string& address, std::string& bound) {
    TcpAddress tcp;
    if (!ParseTcpAddress(address, tcp, true)) return kNoSocket;
    const Socket s = NewTcpSocket();
    if (s == kNoSocket) return kNoSocket;
    const sockaddr_in in = InetAddress(tcp);
    sockaddr_in got{};
    int len = sizeof(got);
    // getsockname reads the port the system bound, so bound names the real port when the address
    // asked for port 0; the backlog holds 16 pending connections.
    if (::bind(SOCKET(s), reinterpret_cast<const sockaddr*>(&in), sizeof(in)) != 0 || ::listen(SOCKET(s), 16) != 0 ||
        ::getsockname(SOCKET(s), reinterpret_cast<sockaddr*>(&got), &len) != 0) {
        const int err = SocketErrno();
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
