// Services of a desktop session that a test starts for itself, so that it
// touches nothing of the machine's own session: a private D-Bus session bus
// (DBUS_SESSION_BUS_ADDRESS points at it while it lives; services such as
// xfconfd start on it on demand) and a private X server (Xvfb; DISPLAY).
// Each ends with its owner, together with what it started.
#pragma once

#include <csignal>
#include <cstdlib>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace testsupport {

// Starts `argv` with its stdout on a pipe and reads its first line (the
// bus address, the display number); pid -1 when it did not start.
inline pid_t StartAndReadLine(std::vector<std::string> argv, std::string& line, bool ownGroup) {
    int fds[2];
    if (::pipe(fds) != 0) return -1;
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (ownGroup) ::setpgid(0, 0);
        ::dup2(fds[1], 1);
        ::close(fds[0]);
        ::close(fds[1]);
        std::vector<char*> args;
        for (std::string& a : argv) args.push_back(a.data());
        args.push_back(nullptr);
        ::execvp(args[0], args.data());
        ::_exit(127);
    }
    ::close(fds[1]);
    char c;
    while (::read(fds[0], &c, 1) == 1 && c != '\n') line += c;
    ::close(fds[0]);
    return pid;
}

// Sets an environment variable while it lives, then puts the old value back.
class EnvOverride {
public:
    explicit EnvOverride(const char* name) : m_name(name) {
        if (const char* old = std::getenv(name)) m_old = old, m_had = true;
    }
    ~EnvOverride() {
        if (m_had) ::setenv(m_name, m_old.c_str(), 1);
        else ::unsetenv(m_name);
    }
    EnvOverride(const EnvOverride&) = delete;
    EnvOverride& operator=(const EnvOverride&) = delete;
    void Set(const std::string& value) { ::setenv(m_name, value.c_str(), 1); }

private:
    const char* m_name;
    std::string m_old;
    bool m_had = false;
};

inline void EndProcess(pid_t pid, bool group) {
    if (pid <= 0) return;
    ::kill(group ? -pid : pid, SIGTERM);
    ::waitpid(pid, nullptr, 0);
    // The rest of the group (a settings daemon the bus started) may still be
    // saving its files as it ends: wait for it too, two seconds at most.
    for (int i = 0; group && i < 100 && ::kill(-pid, 0) == 0; ++i) ::usleep(20000);
}

class PrivateSessionBus {
public:
    PrivateSessionBus() {
        // Its own process group: the services it starts end with it.
        m_pid = StartAndReadLine({"dbus-daemon", "--session", "--nofork", "--print-address=1"}, m_address, true);
        if (!m_address.empty()) m_env.Set(m_address);
    }
    ~PrivateSessionBus() { EndProcess(m_pid, true); }
    PrivateSessionBus(const PrivateSessionBus&) = delete;
    PrivateSessionBus& operator=(const PrivateSessionBus&) = delete;
    bool Running() const { return !m_address.empty(); }

private:
    EnvOverride m_env{"DBUS_SESSION_BUS_ADDRESS"};
    pid_t m_pid = -1;
    std::string m_address;
};

class PrivateXServer {
public:
    PrivateXServer() {
        std::string number;
        m_pid = StartAndReadLine({"Xvfb", "-displayfd", "1", "-nolisten", "tcp", "-screen", "0", "640x480x24"}, number,
                                 false);
        if (!number.empty()) m_env.Set(":" + number);
        m_running = !number.empty();
    }
    ~PrivateXServer() { EndProcess(m_pid, false); }
    PrivateXServer(const PrivateXServer&) = delete;
    PrivateXServer& operator=(const PrivateXServer&) = delete;
    bool Running() const { return m_running; }

private:
    EnvOverride m_env{"DISPLAY"};
    pid_t m_pid = -1;
    bool m_running = false;
};

} // namespace testsupport
