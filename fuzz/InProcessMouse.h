// A virtual mouse serving in the fuzzing process (as vorla-vmouse does), for
// the targets that send it requests, and the reading of its replies.
#pragma once

#include "FuzzSupport.h"
#include "vmouse/Client.h"
#include "vmouse/Protocol.h"
#include "vmouse/Server.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace fuzzsupport {

constexpr int kReplyWaitMs = 20;

class InProcessMouse {
public:
    // `address` "tcp:127.0.0.1:0" (loopback TCP on a free port), or empty:
    // a Unix socket below the process's scratch folder, removed when it ends.
    explicit InProcessMouse(const std::string& address) {
        m_path = address.empty() ? FreshFolder("vmouse") + "vmouse.sock" : address;
        Start();
    }
    const std::string& Path() const { return m_path; }
    // A "stop" request ends the server loop: a new one takes its place.
    void EnsureRunning() {
        if (!m_done) return;
        m_thread.join();
        m_server.reset();
        Start();
    }

private:
    void Start() {
        m_done = false;
        m_server = std::make_unique<vmouse::Server>(m_path);
        std::string error;
        if (!m_server->Listen(error)) {
            std::fprintf(stderr, "fuzz: the virtual mouse cannot listen on %s: %s\n", m_path.c_str(), error.c_str());
            std::abort();
        }
        m_path = m_server->Address(); // the port the system gave
        m_thread = std::thread([this] {
            m_server->Run();
            m_done = true;
        });
    }
    std::string m_path;
    std::unique_ptr<vmouse::Server> m_server;
    std::thread m_thread;
    std::atomic<bool> m_done{false};
};

// Reads what the server sends within a short wait (its replies normally
// come at once; some requests get none).
inline void Drain(int fd) {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, kReplyWaitMs) <= 0) return;
    uint8_t buffer[vmouse::kMaxPacket];
    while (::recv(fd, buffer, sizeof buffer, MSG_DONTWAIT) > 0) {
    }
}

// One input as pieces (u8 connection 0-2, u16 length little-endian, the
// bytes; at most 32), each handed to `send(fd, bytes, size)` on its
// connection to `mouse`, opened when first used; what comes back is read.
// A failed send closes that connection (the next piece opens it anew). At
// the end the connections close and the mouse is put back to its power-on
// state.
template <typename Send>
void RunPieces(InProcessMouse& mouse, const uint8_t* data, size_t size, Send send) {
    constexpr int kConnections = 3;
    constexpr int kMaxPieces = 32;
    mouse.EnsureRunning();
    int fds[kConnections] = {-1, -1, -1};
    size_t at = 0;
    for (int n = 0; n < kMaxPieces && at + 3 <= size; ++n) {
        const int c = data[at] % kConnections;
        size_t length = size_t(data[at + 1]) | size_t(data[at + 2]) << 8;
        at += 3;
        if (length > size - at) length = size - at;
        const uint8_t* piece = data + at;
        at += length;
        if (fds[c] < 0) fds[c] = vmouse::Connect(mouse.Path(), 1000);
        if (fds[c] < 0) break; // stopped: the next input meets a new one
        if (!send(fds[c], piece, length)) {
            ::close(fds[c]);
            fds[c] = -1;
            continue;
        }
        Drain(fds[c]);
    }
    for (int& fd : fds)
        if (fd >= 0) ::close(fd);
    int status = 0;
    std::string text;
    vmouse::Control(mouse.Path(), "reset", status, text, 1000);
}

} // namespace fuzzsupport
