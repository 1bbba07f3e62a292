// A private vorla-vmouse for one test: started on a socket in a fresh
// temporary folder (VORLA_VMOUSE points there while it lives), stopped and
// removed at the end.
#pragma once

#include "vmouse/Client.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace testsupport {

class VmouseProcess {
public:
    VmouseProcess() {
        char dir[] = "/tmp/vorla-vm-XXXXXX";
        if (!::mkdtemp(dir)) return;
        m_dir = dir;
        m_socket = m_dir + "/vm.sock";
        ::setenv("VORLA_VMOUSE", m_socket.c_str(), 1);
        const std::string exe = std::string(VORLA_BIN_DIR) + "/vorla-vmouse";
        m_pid = ::fork();
        if (m_pid == 0) {
            ::execl(exe.c_str(), exe.c_str(), "--socket", m_socket.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        for (int i = 0; i < 500 && !Ready(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ~VmouseProcess() {
        if (m_pid > 0) {
            ::kill(m_pid, SIGTERM);
            int status = 0;
            ::waitpid(m_pid, &status, 0);
        }
        ::unsetenv("VORLA_VMOUSE");
        if (!m_dir.empty()) {
            ::unlink(m_socket.c_str());
            ::rmdir(m_dir.c_str());
        }
    }
    VmouseProcess(const VmouseProcess&) = delete;
    VmouseProcess& operator=(const VmouseProcess&) = delete;

    bool Ready() const {
        int status = 0;
        std::string text;
        return vmouse::Control(m_socket, "show", status, text);
    }

    // Runs a control command; fails the test when it is refused.
    std::string Do(const std::string& command) const {
        int status = 0;
        std::string text;
        EXPECT_TRUE(vmouse::Control(m_socket, command, status, text)) << command;
        EXPECT_EQ(status, 0) << command << ": " << text;
        while (!text.empty() && text.back() == '\n') text.pop_back();
        return text;
    }

    // The bytes of "general", "matrix" or "mode".
    std::vector<uint8_t> Bytes(const std::string& block) const {
        const std::string hex = Do("show " + block);
        std::vector<uint8_t> out;
        for (size_t i = 0; i + 1 < hex.size(); i += 2) out.push_back(uint8_t(std::stoul(hex.substr(i, 2), nullptr, 16)));
        return out;
    }

    const std::string& Socket() const { return m_socket; }
    const std::string& Folder() const { return m_dir; }

private:
    std::string m_dir, m_socket;
    pid_t m_pid = -1;
};

} // namespace testsupport
