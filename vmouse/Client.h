// A connection to vorla-vmouse: connect, one request, one reply.
#pragma once

#include "vmouse/Protocol.h"

#include <cerrno>
#include <cstring>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

namespace vmouse {

// Connected SOCK_SEQPACKET socket, or -1 (errno set).
inline int Connect(const std::string& path) {
    sockaddr_un addr{};
    if (path.empty() || path.size() >= sizeof(addr.sun_path)) {
        errno = ENAMETOOLONG;
        return -1;
    }
    const int fd = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    addr.sun_family = AF_UNIX;
    std::memcpy(addr.sun_path, path.c_str(), path.size());
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0) {
        const int err = errno;
        ::close(fd);
        errno = err;
        return -1;
    }
    return fd;
}

inline bool SendPacket(int fd, const std::vector<uint8_t>& packet) {
    for (;;) {
        const ssize_t n = ::send(fd, packet.data(), packet.size(), MSG_NOSIGNAL);
        if (n == ssize_t(packet.size())) return true;
        if (n < 0 && errno == EINTR) continue;
        if (n >= 0) errno = EIO;
        return false;
    }
}

// Blocking receive of one packet; false on hang-up (errno EPIPE) or error.
inline bool ReceivePacket(int fd, std::vector<uint8_t>& packet) {
    packet.resize(kMaxPacket);
    for (;;) {
        const ssize_t n = ::recv(fd, packet.data(), packet.size(), 0);
        if (n > 0) {
            packet.resize(size_t(n));
            return true;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n == 0) errno = EPIPE;
        packet.clear();
        return false;
    }
}

inline bool Transact(int fd, const std::vector<uint8_t>& request, std::vector<uint8_t>& reply) {
    return SendPacket(fd, request) && ReceivePacket(fd, reply) && !reply.empty();
}

// One control command on a fresh connection. Returns false when the virtual
// mouse is not reachable; `status` 0 means the command was carried out.
inline bool Control(const std::string& path, const std::string& command, int& status, std::string& text) {
    const int fd = Connect(path);
    if (fd < 0) return false;
    std::vector<uint8_t> req{kOpControl};
    req.insert(req.end(), command.begin(), command.end());
    std::vector<uint8_t> reply;
    const bool ok = Transact(fd, req, reply);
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

} // namespace vmouse
