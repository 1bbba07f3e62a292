// Starting a virtual mouse process: the one way vorlactl, the tests and the
// benchmarks start vorla-vmouse on a socket and wait until it answers.
#pragma once

#include "vmouse/Client.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace vmouse {

namespace detail {

// The first line a started virtual mouse prints (its TCP address), read
// from `fd` within the deadline; empty when none comes.
inline std::string FirstLine(int fd, std::chrono::steady_clock::time_point deadline) {
    std::string line;
    char c = 0;
    while (std::chrono::steady_clock::now() < deadline) {
        pollfd p{fd, POLLIN, 0};
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (::poll(&p, 1, int(left.count()) + 1) <= 0) continue;
        if (::read(fd, &c, 1) != 1) break;
        if (c == '\n') return line;
        line += c;
    }
    return {};
}

// Whatever a process that ended has left in the pipe `fd` (its standard
// error), without its last line break; nothing waits.
inline std::string Drained(int fd) {
    std::string text;
    char buf[512];
    for (;;) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 0) <= 0) break;
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n <= 0) break;
        text.append(buf, size_t(n));
    }
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    return text;
}

} // namespace detail

// Starts `exe --socket socket` and waits up to `timeoutMs` for it to answer.
// `detach`: the process gets a session of its own and /dev/null for its
// standard input and output, so it outlives the caller's terminal; its
// standard error goes to the caller while it starts, so that the reason of
// a start that fails is the process's own. For a TCP address
// (port 0: any free one) the address it listens on, which it prints, goes to
// `listening`. Returns the pid, or -1 with `error` saying why (the process is
// then stopped).
inline pid_t Launch(const std::string& exe, const std::string& socket, bool detach, std::string& error,
                    int timeoutMs = 3000, std::string* listening = nullptr) {
    const bool tcp = IsTcpAddress(socket);
    int out[2] = {-1, -1}, err[2] = {-1, -1};
    if ((tcp && ::pipe2(out, O_CLOEXEC) != 0) || (detach && ::pipe2(err, O_CLOEXEC) != 0)) {
        error = std::string("pipe failed: ") + std::strerror(errno);
        for (int fd : {out[0], out[1]})
            if (fd >= 0) ::close(fd);
        return -1;
    }
    const pid_t pid = ::fork();
    if (pid < 0) {
        error = std::string("fork failed: ") + std::strerror(errno);
        for (int fd : {out[0], out[1], err[0], err[1]})
            if (fd >= 0) ::close(fd);
        return -1;
    }
    if (pid == 0) {
        if (detach) {
            ::setsid();
            const int null = ::open("/dev/null", O_RDWR);
            if (null >= 0) {
                ::dup2(null, 0);
                ::dup2(null, 1);
            }
            ::dup2(err[1], 2); // a later message of the running mouse goes nowhere: it ignores SIGPIPE
        }
        if (tcp) ::dup2(out[1], 1);
        ::execl(exe.c_str(), exe.c_str(), "--socket", socket.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    if (detach) ::close(err[1]);
    // The start's end, either way: the pipe of its error closes here.
    auto finish = [&](pid_t result) {
        if (detach) ::close(err[0]);
        return result;
    };
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    std::string address = socket;
    if (tcp) {
        ::close(out[1]);
        address = detail::FirstLine(out[0], deadline);
        ::close(out[0]);
        if (listening) *listening = address;
    }
    for (;;) {
        if (!address.empty() && Answers(address)) return finish(pid);
        int wst = 0;
        if (::waitpid(pid, &wst, WNOHANG) == pid) {
            const std::string said = detach ? detail::Drained(err[0]) : std::string();
            error = said.empty() ? exe + " ended at once (status " +
                                       std::to_string(WIFEXITED(wst) ? WEXITSTATUS(wst) : -1) + ")"
                                 : said;
            return finish(-1);
        }
        if (std::chrono::steady_clock::now() >= deadline) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ::kill(pid, SIGTERM);
    ::waitpid(pid, nullptr, 0);
    error = "the virtual mouse did not answer on " + socket;
    return finish(-1);
}

// Ends a process that Launch started.
inline void Stop(pid_t pid) {
    if (pid <= 0) return;
    ::kill(pid, SIGTERM);
    ::waitpid(pid, nullptr, 0);
}

// A virtual mouse of the caller's own for a test or a benchmark, stopped when
// the object goes. Without `socket` it listens on vm.sock in a fresh
// temporary folder (removed at the end) and VORLA_VMOUSE points there while
// it lives; with `socket` the caller looks after the environment.
class PrivateMouse {
public:
    // `socket` "tcp:127.0.0.1:0": on loopback TCP, and VORLA_VMOUSE names the
    // address it listens on while it lives.
    explicit PrivateMouse(const std::string& exe, std::string socket = std::string()) : m_socket(std::move(socket)) {
        if (IsTcpAddress(m_socket)) {
            m_pid = Launch(exe, m_socket, false, m_error, 3000, &m_socket);
            ::setenv("VORLA_VMOUSE", m_socket.c_str(), 1);
            m_ownsVariable = true;
            return;
        }
        if (m_socket.empty()) {
            char dir[] = "/tmp/vorla-vm-XXXXXX";
            if (::mkdtemp(dir)) m_dir = dir;
            m_socket = m_dir + "/vm.sock";
            ::setenv("VORLA_VMOUSE", m_socket.c_str(), 1);
            m_ownsVariable = true;
        }
        m_pid = Launch(exe, m_socket, false, m_error);
    }
    ~PrivateMouse() {
        Stop(m_pid);
        if (m_ownsVariable) ::unsetenv("VORLA_VMOUSE");
        struct stat st{};
        if (::lstat(m_socket.c_str(), &st) == 0 && S_ISSOCK(st.st_mode)) ::unlink(m_socket.c_str());
        if (!m_dir.empty()) ::rmdir(m_dir.c_str());
    }
    PrivateMouse(const PrivateMouse&) = delete;
    PrivateMouse& operator=(const PrivateMouse&) = delete;

    bool Running() const { return m_pid > 0; }
    const std::string& Error() const { return m_error; }
    const std::string& Socket() const { return m_socket; }
    const std::string& Folder() const { return m_dir; }

    // Runs a control command: true when it was carried out; `reply` holds
    // the reply without its last line break (or why it failed).
    bool Run(const std::string& command, std::string& reply) const {
        int status = 0;
        if (!Control(m_socket, command, status, reply)) {
            reply = "not reachable";
            return false;
        }
        while (!reply.empty() && reply.back() == '\n') reply.pop_back();
        return status == 0;
    }

    // The bytes of "general", "matrix" or "mode".
    std::vector<uint8_t> Bytes(const std::string& block) const {
        std::string hex;
        std::vector<uint8_t> out;
        if (!Run("show " + block, hex)) return out;
        for (size_t i = 0; i + 1 < hex.size(); i += 2) out.push_back(uint8_t(std::stoul(hex.substr(i, 2), nullptr, 16)));
        return out;
    }

private:
    std::string m_dir, m_socket, m_error;
    bool m_ownsVariable = false;
    pid_t m_pid = -1;
};

} // namespace vmouse
