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

} // namespace fuzzsupport
