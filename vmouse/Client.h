// A connection to vorla-vmouse: connect, one request, one reply. No call
// waits for ever: a virtual mouse that stops answering (or never accepts the
// connection) makes the call fail with ETIMEDOUT after its time limit.
#pragma once

#include "vmouse/Protocol.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace vmouse {

// How long a client waits for the virtual mouse, in milliseconds.
constexpr int kConnectTimeoutMs = 3000;  // accepting the connection
constexpr int kReplyTimeoutMs = 3000;    // list, open, watch, control commands
constexpr int kTransferTimeoutMs = 15000; // feature transfers (a delay fault slows each by up to 10 s)

namespace detail {

using Clock = std::chrono::steady_clock;

inline Clock::time_point Deadline(int timeoutMs) { return Clock::now() + std::chrono::milliseconds(timeoutMs); }

// Waits until `fd` is ready for `events` or the deadline passes (errno
// ETIMEDOUT). A negative timeout waits without limit.
inline bool WaitFor(int fd, short events, int timeoutMs, Clock::time_point deadline) {
    for (;;) {
        int wait = -1;
        if (timeoutMs >= 0) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
            if (left <= 0) {
                errno = ETIMEDOUT;
                return false;
            }
            wait = int(left);
        }
        pollfd p{fd, events, 0};
        const int rc = ::poll(&p, 1, wait);
        if (rc > 0) return true; // ready, or hung up: the next call says which
        if (rc < 0 && errno != EINTR) return false;
    }
}

} // namespace detail

// Connected SOCK_SEQPACKET socket (non-blocking; every call below waits
// with poll), or -1 with errno set: ENOENT / ECONNREFUSED when nobody
// listens, ETIMEDOUT when the listener accepts nothing in time.
inline int Connect(const std::string& path, int timeoutMs = kConnectTimeoutMs) {
    sockaddr_un addr{};
    if (path.empty() || path.size() >= sizeof(addr.sun_path)) {
        errno = ENAMETOOLONG;
        return -1;
    }
    addr.sun_family = AF_UNIX;
    std::memcpy(addr.sun_path, path.c_str(), path.size());
    const auto deadline = detail::Deadline(timeoutMs);
    for (;;) {
        const int fd = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        if (fd < 0) return -1;
        if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) == 0) return fd;
        const int err = errno;
        ::close(fd);
        // A full backlog: the listener is busy or stuck. Try again until the deadline.
        if (err == EAGAIN && detail::Clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            continue;
        }
        errno = err == EAGAIN ? ETIMEDOUT : err;
        return -1;
    }
}

inline bool SendPacket(int fd, const std::vector<uint8_t>& packet, int timeoutMs = kReplyTimeoutMs) {
    const auto deadline = detail::Deadline(timeoutMs);
    for (;;) {
        const ssize_t n = ::send(fd, packet.data(), packet.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n == ssize_t(packet.size())) return true;
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (!detail::WaitFor(fd, POLLOUT, timeoutMs, deadline)) return false;
            continue;
        }
        if (n >= 0) errno = EIO;
        return false;
    }
}

// Receives one packet; false on hang-up (errno EPIPE), error or when none
// arrives in time (ETIMEDOUT). A negative timeout waits without limit.
inline bool ReceivePacket(int fd, std::vector<uint8_t>& packet, int timeoutMs = kReplyTimeoutMs) {
    const auto deadline = detail::Deadline(timeoutMs);
    packet.resize(kMaxPacket);
    for (;;) {
        const ssize_t n = ::recv(fd, packet.data(), packet.size(), MSG_DONTWAIT);
        if (n > 0) {
            packet.resize(size_t(n));
            return true;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (detail::WaitFor(fd, POLLIN, timeoutMs, deadline)) continue;
        } else if (n == 0) {
            errno = EPIPE;
        }
        packet.clear();
        return false;
    }
}

inline bool Transact(int fd, const std::vector<uint8_t>& request, std::vector<uint8_t>& reply,
                     int timeoutMs = kReplyTimeoutMs) {
    return SendPacket(fd, request, timeoutMs) && ReceivePacket(fd, reply, timeoutMs) && !reply.empty();
}

// One control command on a fresh connection. Returns false when the virtual
// mouse is not reachable or does not answer in time (errno ETIMEDOUT);
// `status` 0 means the command was carried out.
inline bool Control(const std::string& path, const std::string& command, int& status, std::string& text,
                    int timeoutMs = kReplyTimeoutMs) {
    const int fd = Connect(path, timeoutMs);
    if (fd < 0) return false;
    std::vector<uint8_t> req{kOpControl};
    req.insert(req.end(), command.begin(), command.end());
    std::vector<uint8_t> reply;
    const bool ok = Transact(fd, req, reply, timeoutMs);
    const int err = errno;
    ::close(fd);
    if (!ok) {
        errno = err;
        return false;
    }
    status = reply[0];
    text.assign(reply.begin() + 1, reply.end());
    return true;
}

// Why a call failed, for a message: "did not answer within 3 s" for a
// timeout, else the system's text.
inline std::string FailureText(int err, int timeoutMs = kReplyTimeoutMs) {
    if (err == ETIMEDOUT) return "did not answer within " + std::to_string((timeoutMs + 999) / 1000) + " s";
    return std::strerror(err);
}

} // namespace vmouse
