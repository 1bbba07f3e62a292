// A connection to vorla-vmouse: connect, one request, one reply. No call
// waits for ever: a virtual mouse that stops answering (or never accepts the
// connection) makes the call fail with ETIMEDOUT after its time limit.
#pragma once

#include "vmouse/Protocol.h"
#include "vmouse/Socket.h"

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

namespace vmouse {

// How long a client waits for the virtual mouse, in milliseconds.
constexpr int kConnectTimeoutMs = 3000;  // accepting the connection
constexpr int kReplyTimeoutMs = 3000;    // list, open, watch, control commands
constexpr int kTransferTimeoutMs = 15000; // feature transfers (a delay fault slows each by up to 10 s)

// A connection to the virtual mouse at `address` (a socket path, or
// "tcp:127.0.0.1:PORT"), non-blocking; every call below waits with a time
// limit. kNoSocket with errno set: ENOENT / ECONNREFUSED when nobody
// listens, ETIMEDOUT when the listener accepts nothing in time.
inline Socket Connect(const std::string& address, int timeoutMs = kConnectTimeoutMs) {
    return vorla::ConnectTo(address, timeoutMs);
}

inline bool SendPacket(Socket fd, const std::vector<uint8_t>& packet, int timeoutMs = kReplyTimeoutMs) {
    const auto deadline = vorla::SocketDeadline(timeoutMs);
    const std::vector<uint8_t> wire = Framed(packet, IsStream(fd));
    size_t sent = 0;
    while (sent < wire.size()) {
        const long n = vorla::SendSome(fd, wire.data() + sent, wire.size() - sent);
        if (n > 0) {
            sent += size_t(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (!vorla::WaitForSocket(fd, true, timeoutMs, deadline)) return false;
            continue;
        }
        if (n >= 0) errno = EIO;
        return false;
    }
    return true;
}

namespace detail {

// Exactly `size` bytes of a stream; false on hang-up (EPIPE), error or when
// they do not come in time (ETIMEDOUT).
inline bool ReceiveExactly(Socket fd, uint8_t* data, size_t size, int timeoutMs, vorla::SocketClock::time_point deadline) {
    size_t got = 0;
    while (got < size) {
        const long n = vorla::ReceiveSome(fd, data + got, size - got);
        if (n > 0) {
            got += size_t(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (vorla::WaitForSocket(fd, false, timeoutMs, deadline)) continue;
            return false;
        }
        if (n == 0) errno = EPIPE;
        return false;
    }
    return true;
}

} // namespace detail

// Receives one packet; false on hang-up (errno EPIPE), error or when none
// arrives in time (ETIMEDOUT). A negative timeout waits without limit.
inline bool ReceivePacket(Socket fd, std::vector<uint8_t>& packet, int timeoutMs = kReplyTimeoutMs) {
    const auto deadline = vorla::SocketDeadline(timeoutMs);
    if (IsStream(fd)) {
        uint8_t header[kStreamHeader];
        if (detail::ReceiveExactly(fd, header, sizeof(header), timeoutMs, deadline)) {
            const size_t size = GetU16(header);
            packet.resize(size);
            if (size > 0 && size <= kMaxPacket &&
                detail::ReceiveExactly(fd, packet.data(), size, timeoutMs, deadline))
                return true;
            if (size == 0 || size > kMaxPacket) errno = EPROTO; // not a packet of this protocol
        }
        packet.clear();
        return false;
    }
    packet.resize(kMaxPacket);
    for (;;) {
        const long n = vorla::ReceiveSome(fd, packet.data(), packet.size());
        if (n > 0) {
            packet.resize(size_t(n));
            return true;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (vorla::WaitForSocket(fd, false, timeoutMs, deadline)) continue;
        } else if (n == 0) {
            errno = EPIPE;
        }
        packet.clear();
        return false;
    }
}

// One packet when one waits: 1, 0 when nothing waits, -1 on hang-up
// (errno EPIPE) or error. The rest of a packet whose start waits on a
// stream is waited for (the virtual mouse sends whole packets).
inline int TryReceivePacket(Socket fd, std::vector<uint8_t>& packet) {
    uint8_t first = 0;
    const long n = vorla::ReceiveSome(fd, &first, 1, true);
    if (n < 0) return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR ? 0 : -1;
    if (n == 0) {
        errno = EPIPE;
        return -1;
    }
    return ReceivePacket(fd, packet) ? 1 : -1;
}

inline bool Transact(Socket fd, const std::vector<uint8_t>& request, std::vector<uint8_t>& reply,
                     int timeoutMs = kReplyTimeoutMs) {
    return SendPacket(fd, request, timeoutMs) && ReceivePacket(fd, reply, timeoutMs) && !reply.empty();
}

// One control command on a fresh connection. Returns false when the virtual
// mouse is not reachable or does not answer in time (errno ETIMEDOUT);
// `status` 0 means the command was carried out.
inline bool Control(const std::string& path, const std::string& command, int& status, std::string& text,
                    int timeoutMs = kReplyTimeoutMs) {
    const Socket fd = Connect(path, timeoutMs);
    if (fd == kNoSocket) return false;
    std::vector<uint8_t> req{kOpControl};
    req.insert(req.end(), command.begin(), command.end());
    std::vector<uint8_t> reply;
    const bool ok = Transact(fd, req, reply, timeoutMs);
    const int err = errno;
    CloseSocket(fd);
    if (!ok) {
        errno = err;
        return false;
    }
    status = reply[0];
    text.assign(reply.begin() + 1, reply.end());
    return true;
}

// Whether a virtual mouse answers on `socket`.
inline bool Answers(const std::string& socket) {
    int status = 0;
    std::string text;
    return Control(socket, "show", status, text);
}

// Why a call failed, for a message: "did not answer within 3 s" for a
// timeout, else the system's text.
inline std::string FailureText(int err, int timeoutMs = kReplyTimeoutMs) {
    if (err == ETIMEDOUT) return "did not answer within " + std::to_string((timeoutMs + 999) / 1000) + " s";
    // Texts the C runtime of Windows does not have.
    if (err == ECONNREFUSED) return "Connection refused";
    if (err == EPROTO) return "Protocol error";
    if (err == EAFNOSUPPORT) return "Address family not supported by protocol";
    return std::strerror(err);
}

} // namespace vmouse
