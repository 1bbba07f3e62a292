// A private X server (Xvfb) with a real window manager (openbox, which
// keeps _NET_ACTIVE_WINDOW) for a test, and programs started on it; all of
// them are ended when the object goes. DISPLAY points at it while it lives.
// (Used by the tests and by bench/focus_switch_bench.)
#pragma once

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace testsupport {

// Starts `argv` with stdout into `outFd` (-1: /dev/null); its pid, or -1.
inline pid_t Spawn(const std::vector<std::string>& argv, int outFd = -1) {
    const pid_t pid = ::fork();
    if (pid != 0) return pid;
    ::setpgid(0, 0);
    if (outFd >= 0) ::dup2(outFd, 1);
    else if (int null = ::open("/dev/null", O_WRONLY); null >= 0) ::dup2(null, 1);
    if (int null = ::open("/dev/null", O_WRONLY); null >= 0 && outFd < 0) ::dup2(null, 2);
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    ::execvp(args[0], args.data());
    ::_exit(127);
}

inline void EndProcess(pid_t pid) {
    if (pid <= 0) return;
    ::kill(pid, SIGTERM);
    for (int i = 0; i < 200; ++i) {
        if (::waitpid(pid, nullptr, WNOHANG) == pid) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
}

class XDesktop {
public:
    XDesktop() {
        int fds[2];
        if (::pipe(fds) != 0) return;
        m_server = Spawn({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", "1024x768x24", "-nolisten",
                          "tcp"});
        ::close(fds[1]);
        std::string number;
        pollfd p{fds[0], POLLIN, 0};
        char c;
        while (::poll(&p, 1, 10000) > 0 && ::read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        ::close(fds[0]);
        if (number.empty()) {
            m_error = "Xvfb did not start";
            return;
        }
        if (const char* old = std::getenv("DISPLAY")) m_oldDisplay = old, m_hadDisplay = true;
        ::unsetenv("WAYLAND_DISPLAY");
        ::setenv("DISPLAY", (":" + number).c_str(), 1);
        m_wm = Spawn({"openbox"});
        // openbox names itself on the root window once it manages the screen.
        for (int i = 0; i < 500 && !Managed(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (!Managed()) m_error = "openbox did not start";
    }
    ~XDesktop() {
        for (pid_t pid : m_programs) EndProcess(pid);
        EndProcess(m_wm);
        EndProcess(m_server);
        if (m_hadDisplay) ::setenv("DISPLAY", m_oldDisplay.c_str(), 1);
        else ::unsetenv("DISPLAY");
    }
    bool Ready() const { return m_error.empty(); }
    const std::string& Error() const { return m_error; }

    // Starts a program on this display, ended with the desktop.
    pid_t Start(const std::vector<std::string>& argv, int outFd = -1) {
        const pid_t pid = Spawn(argv, outFd);
        m_programs.push_back(pid);
        return pid;
    }

private:
    static bool Managed() {
        return std::system("xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'") == 0;
    }
    pid_t m_server = -1, m_wm = -1;
    std::vector<pid_t> m_programs;
    std::string m_oldDisplay;
    bool m_hadDisplay = false;
    std::string m_error;
};

} // namespace testsupport
