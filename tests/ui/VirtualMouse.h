// A private vorla-vmouse for widget tests: the real virtual mouse program on
// a socket of the test's own, stopped when the object goes.
#pragma once

#include "vmouse/Client.h"

#include <chrono>
#include <csignal>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

class VirtualMouse {
public:
    explicit VirtualMouse(std::string socket) : m_socket(std::move(socket)) {
        const std::string exe = VORLA_BIN_DIR "/vorla-vmouse";
        m_pid = ::fork();
        if (m_pid == 0) {
            ::execl(exe.c_str(), exe.c_str(), "--socket", m_socket.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        for (int i = 0; i < 600 && !Ready(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ~VirtualMouse() {
        if (m_pid > 0) {
            ::kill(m_pid, SIGTERM);
            int status = 0;
            ::waitpid(m_pid, &status, 0);
        }
        ::unlink(m_socket.c_str());
    }
    VirtualMouse(const VirtualMouse&) = delete;
    VirtualMouse& operator=(const VirtualMouse&) = delete;

    bool Ready() const {
        int status = 0;
        std::string text;
        return vmouse::Control(m_socket, "show", status, text);
    }

    // Runs a control command; the reply text without its last line break,
    // or "ERROR: ..." when it was refused or the mouse is not reachable.
    std::string Do(const std::string& command) const {
        int status = 0;
        std::string text;
        if (!vmouse::Control(m_socket, command, status, text)) return "ERROR: not reachable";
        while (!text.empty() && text.back() == '\n') text.pop_back();
        return status == 0 ? text : "ERROR: " + text;
    }

    // The bytes of "general", "matrix" or "mode".
    std::vector<uint8_t> Bytes(const std::string& block) const {
        const std::string hex = Do("show " + block);
        std::vector<uint8_t> out;
        for (size_t i = 0; i + 1 < hex.size(); i += 2) out.push_back(uint8_t(std::stoul(hex.substr(i, 2), nullptr, 16)));
        return out;
    }

    const std::string& Socket() const { return m_socket; }

private:
    std::string m_socket;
    pid_t m_pid = -1;
};
