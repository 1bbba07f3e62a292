/*
 * Runs an outside command under a time limit and captures what it prints, with helpers to look a
 * program up on PATH and to parse and convert the numbers such commands print. RunSettingsCommand
 * spawns the child with stdout and stderr on pipes. It reads both pipes until they close
 * (ReadBoth), then waits for the exit (Reap), both against one deadline. On time-out it kills and
 * reaps the child's whole process group. Speeds 1 to 20 map to units from -0.9 to 1.0.
 */
#include "platform/linux/SettingsCommand.h"

#include "base/LogSink.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <poll.h>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

// Passed to posix_spawnp so the child inherits this process's environment.
extern char** environ;

namespace vorla {

namespace {

using SteadyClock = std::chrono::steady_clock;

// Clamped at 0 because a negative poll timeout would wait without end.
int MsLeft(SteadyClock::time_point end) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - SteadyClock::now()).count();
    return left < 0 ? 0 : int(left);
}

// Reads both pipes until both are closed or the time is up; false then.
bool ReadBoth(int outFd, int errFd, std::string& out, std::string& err, SteadyClock::time_point end) {
    pollfd fds[2] = {{outFd, POLLIN, 0}, {errFd, POLLIN, 0}};
    std::string* into[2] = {&out, &err};
    int open = 2;
    char buf[512];
    // Both pipes are read in one loop so a child blocked on a full stderr pipe cannot stall while
    // stdout is being waited on. A read of 0 bytes, or a read error other than EINTR, retires that
    // pipe.
    while (open > 0) {
        const int left = MsLeft(end);
        if (left == 0) return false;
        const int n = ::poll(fds, 2, left);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || fds[i].revents == 0) continue;
            const ssize_t got = ::read(fds[i].fd, buf, sizeof(buf));
            if (got > 0) {
                into[i]->append(buf, size_t(got));
            } else if (got == 0 || errno != EINTR) {
                fds[i].fd = -1; // closed
                --open;
            }
        }
    }
    return true;
}

// Waits for the command's end until the time is up; false then.
bool Reap(pid_t pid, int& status, SteadyClock::time_point end) {
    for (;;) {
        const pid_t r = ::waitpid(pid, &status, WNOHANG);
        if (r == pid) return true;
        // An error such as ECHILD counts as finished, and `status` then keeps the value it had.
        if (r < 0 && errno != EINTR) return true; // nothing left to wait for
        if (MsLeft(end) == 0) return false;
        ::usleep(2000);
    }
}

} // namespace

// The command gets no terminal input (/dev/null) and runs in a process
// group of its own, so that a time-out ends whatever it started too.
CommandResult RunSettingsCommand(const std::vector<std::string>& args, int limitMs) {
    CommandResult result;
    if (args.empty()) return result;
    int outPipe[2], errPipe[2];
    // O_CLOEXEC closes the original pipe ends in the child at exec; only the dup2'd copies on 1
    // and 2 stay open there.
    if (::pipe2(outPipe, O_CLOEXEC) != 0) return result;
    if (::pipe2(errPipe, O_CLOEXEC) != 0) {
        ::close(outPipe[0]);
        ::close(outPipe[1]);
        return result;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, outPipe[1], 1);
    posix_spawn_file_actions_adddup2(&actions, errPipe[1], 2);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    // A process group id of 0 makes the child's pid its group id, so kill(-pid) below reaches its
    // descendants too.
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attr, 0);

    // The copy supplies the writable char pointers argv needs without touching `args`.
    std::vector<std::string> copy = args;
    std::vector<char*> argv;
    for (std::string& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);

    // One deadline, taken before the spawn, bounds reading and waiting together.
    const auto end = SteadyClock::now() + std::chrono::milliseconds(limitMs);
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, argv[0], &actions, &attr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    ::close(outPipe[1]);
    ::close(errPipe[1]);
    bool inTime = true;
    if (rc == 0) inTime = ReadBoth(outPipe[0], errPipe[0], result.out, result.err, end);
    ::close(outPipe[0]);
    ::close(errPipe[0]);
    // A failed spawn returns with ok false, timedOut false and no output.
    if (rc != 0) return result;
    int status = 0;
    if (inTime) inTime = Reap(pid, status, end);
    if (!inTime) {
        ::kill(-pid, SIGKILL);
        // A blocking wait after SIGKILL reaps the child so it does not linger as a zombie.
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        result.timedOut = true;
        // Whole seconds only: 2500 ms is reported as "2 s".
        result.err = args[0] + " did not answer within " + std::to_string(limitMs / 1000) + " s";
        LogPrint("SystemMouse: %s", result.err.c_str());
        return result;
    }
    // ok requires a normal exit with status 0; death by a signal or a nonzero exit code gives
    // false.
    result.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    while (!result.out.empty() && (result.out.back() == '\n' || result.out.back() == ' ')) result.out.pop_back();
    return result;
}

// PATH entries are tried in order, and an empty entry means the current folder. An unset PATH
// falls back to "/usr/bin:/bin". A hit must be a regular file the process may execute.
bool OnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    size_t start = 0;
    while (start <= dirs.size()) {
        const size_t end = dirs.find(':', start);
        const std::string dir = dirs.substr(start, end == std::string::npos ? std::string::npos : end - start);
        struct stat st{};
        const std::string file = (dir.empty() ? "." : dir) + "/" + program;
        if (::stat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(file.c_str(), X_OK) == 0) return true;
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return false;
}

// Accepts an optional sign, digits and an optional fraction, with at least one digit somewhere,
// and nothing after. "5." and ".5" pass, while "." and "1e3" fail. Traced: "-1.25" gives whole 1
// and frac 0.25, so the value is -1.25.
bool ParseDecimal(const std::string& text, double& value) {
    if (text.empty()) return false;
    double sign = 1, whole = 0, frac = 0, scale = 1;
    size_t i = 0;
    if (text[i] == '-' || text[i] == '+') sign = text[i++] == '-' ? -1 : 1;
    bool digits = false;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, digits = true) whole = whole * 10 + (text[i] - '0');
    if (i < text.size() && text[i] == '.') {
        for (++i; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, digits = true) {
            scale /= 10;
            frac += (text[i] - '0') * scale;
        }
    }
    if (!digits || i != text.size()) return false;
    value = sign * (whole + frac);
    return true;
}

bool ParseInteger(std::string text, int& value) {
    // A leading "int32 " is dropped. strtol must consume the whole rest, or the call fails.
    if (text.rfind("int32 ", 0) == 0) text = text.substr(6);
    if (text.empty()) return false;
    char* end = nullptr;
    errno = 0;
    const long v = std::strtol(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0') return false;
    value = int(v);
    return true;
}

// The speed is clamped to 1..20 and shifted by 10, then printed in tenths: 15 gives "0.5", 3 gives
// "-0.7" and 20 gives "1.0".
std::string SpeedAsUnit(int speed) {
    const int v = speed < 1 ? 1 : speed > 20 ? 20 : speed;
    const int tenths = v - 10;
    char text[16];
    std::snprintf(text, sizeof(text), "%s%d.%d", tenths < 0 ? "-" : "", std::abs(tenths) / 10, std::abs(tenths) % 10);
    return text;
}

int SpeedFromUnit(double unit) {
    // The inverse of SpeedAsUnit, rounded and clamped: 0.25 gives 12.5, which lround rounds to 13,
    // and -5.0 gives -40, which is clamped to 1.
    const int v = int(std::lround(10 + unit * 10));
    return v < 1 ? 1 : v > 20 ? 20 : v;
}

} // namespace vorla
