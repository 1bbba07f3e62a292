// Single instance on Linux: the lock is flock() on a file in the user's
// runtime folder; a published window is a Unix socket beside it that a
// listening thread serves. The runtime folder is $XDG_RUNTIME_DIR, else a
// private folder /tmp/vorla-<uid>; either must belong to the user and be
// closed to others, so no other user can take the lock or reach a window.
#include "platform/SingleInstance.h"


#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace vorla {

namespace {

constexpr char kRequestMagic[4] = {'V', 'W', 'M', '1'};
constexpr size_t kRequestSize = 4 + 4 + 8 + 8;
constexpr int kReplyTimeoutMs = 1000;

bool IsPrivateFolder(const std::string& dir) {
    struct stat st {};
    if (::lstat(dir.c_str(), &st) != 0) return false;
    return S_ISDIR(st.st_mode) && st.st_uid == ::getuid() && (st.st_mode & 022) == 0;
}

// The user's runtime folder, ending in '/'; empty when there is no safe one.
std::string RuntimeFolder() {
    if (const char* x = std::getenv("XDG_RUNTIME_DIR"); x && x[0] == '/') {
        std::string dir = x;
        if (IsPrivateFolder(dir)) return dir.back() == '/' ? dir : dir + '/';
    }
    const std::string dir = "/tmp/vorla-" + std::to_string(::getuid());
    if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) return {};
    return IsPrivateFolder(dir) ? dir + '/' : std::string();
}

// A file name part for any text: letters, digits, '-' and '_' stay, every
// other byte becomes %XX; a long result is replaced by a hash of the text.
std::string SafeName(const std::string& text) {
    std::string out;
    for (unsigned char c : text) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_') {
            out += char(c);
        } else {
            char hex[4];
            std::snprintf(hex, sizeof(hex), "%%%02X", c);
            out += hex;
        }
    }
    if (out.size() <= 60) return out;
    uint64_t h = 1469598103934665603ull; // FNV-1a
    for (unsigned char c : text) {
        h ^= c;
        h *= 1099511628211ull;
    }
    char buf[24];
    std::snprintf(buf, sizeof(buf), "#%016llx", static_cast<unsigned long long>(h));
    return buf;
}

std::string WindowSocketPath(const std::string& caption) {
    const std::string dir = RuntimeFolder();
    if (dir.empty()) return {};
    const std::string path = dir + "vorla-window-" + SafeName(caption);
    return path.size() < sizeof(sockaddr_un{}.sun_path) ? path : std::string();
}

bool MakeAddress(const std::string& path, sockaddr_un& addr) {
    std::memset(&addr, 0, sizeof(addr));
    addr.sun_family = AF_UNIX;
    if (path.empty() || path.size() >= sizeof(addr.sun_path)) return false;
    std::memcpy(addr.sun_path, path.data(), path.size());
    return true;
}

bool WaitFor(int fd, short events, int timeoutMs) {
    pollfd p{fd, events, 0};
    int r;
    do {
        r = ::poll(&p, 1, timeoutMs);
    } while (r < 0 && errno == EINTR);
    return r > 0 && (p.revents & events);
}

bool ReadAll(int fd, uint8_t* buf, size_t size, int timeoutMs) {
    size_t got = 0;
    while (got < size) {
        if (!WaitFor(fd, POLLIN, timeoutMs)) return false;
        const ssize_t n = ::read(fd, buf + got, size - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        got += size_t(n);
    }
    return true;
}

bool WriteAll(int fd, const uint8_t* buf, size_t size) {
    size_t done = 0;
    while (done < size) {
        const ssize_t n = ::send(fd, buf + done, size - done, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += size_t(n);
    }
    return true;
}

void PutLE(uint8_t* p, uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) p[i] = uint8_t(v >> (8 * i));
}
uint64_t GetLE(const uint8_t* p, int bytes) {
    uint64_t v = 0;
    for (int i = 0; i < bytes; ++i) v |= uint64_t(p[i]) << (8 * i);
    return v;
}

// Connects to the socket at `path`; -1 when nobody listens there.
int Connect(const std::string& path) {
    sockaddr_un addr;
    if (!MakeAddress(path, addr)) return -1;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

} // namespace

// ---------------------------------------------------------------------------
// SingleInstanceLock

struct SingleInstanceLock::Impl {
    int fd = -1;
};

SingleInstanceLock::SingleInstanceLock() : m_impl(new Impl) {}
SingleInstanceLock::~SingleInstanceLock() { Close(); }

SingleInstanceLock::Result SingleInstanceLock::Create(const std::string& name) {
    Close();
    const std::string dir = RuntimeFolder();
    if (dir.empty()) return Result::Failed;
    const std::string path = dir + "vorla-lock-" + SafeName(name);
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return Result::Failed;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int err = errno;
        ::close(fd);
        return err == EWOULDBLOCK ? Result::AlreadyExists : Result::Failed;
    }
    m_impl->fd = fd;
    return Result::Created;
}

bool SingleInstanceLock::IsHeld() const { return m_impl->fd >= 0; }

void SingleInstanceLock::Close() {
    if (m_impl->fd >= 0) {
        ::close(m_impl->fd); // releases the flock; the file stays for the next run
        m_impl->fd = -1;
    }
}

// ---------------------------------------------------------------------------
// InstanceWindow

struct InstanceWindow::Impl {
    int listenFd = -1;
    int stopPipe[2] = {-1, -1};
    std::string path;
    HWND target = nullptr;
    uint32_t handle = 0;
    std::thread thread;

    void Serve();
    void Answer(int fd);
};

void InstanceWindow::Impl::Answer(int fd) {
    ucred cred{};
    socklen_t len = sizeof(cred);
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0 || cred.uid != ::getuid()) return;
    uint8_t req[kRequestSize];
    if (!ReadAll(fd, req, sizeof(req), kReplyTimeoutMs)) return;
    if (std::memcmp(req, kRequestMagic, 4) != 0) return;
    uint8_t reply[4];
    PutLE(reply, handle, 4);
    WriteAll(fd, reply, sizeof(reply));
    PostMessage(target, UINT(GetLE(req + 4, 4)), WPARAM(GetLE(req + 8, 8)), LPARAM(GetLE(req + 16, 8)));
}

void InstanceWindow::Impl::Serve() {
    for (;;) {
        pollfd fds[2] = {{listenFd, POLLIN, 0}, {stopPipe[0], POLLIN, 0}};
        const int r = ::poll(fds, 2, -1);
        if (r < 0) {
            if (errno == EINTR) continue;
            return;
        }
        if (fds[1].revents) return;
        if (fds[0].revents & POLLIN) {
            const int fd = ::accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd >= 0) {
                Answer(fd);
                ::close(fd);
            }
        }
    }
}

InstanceWindow::InstanceWindow() : m_impl(new Impl) {}
InstanceWindow::~InstanceWindow() { Withdraw(); }

bool InstanceWindow::Publish(const std::string& caption, HWND target) {
    Withdraw();
    const std::string path = WindowSocketPath(caption);
    sockaddr_un addr;
    if (!MakeAddress(path, addr)) return false;

    // A socket file left by a process that ended is taken over; a live one is not.
    if (const int probe = Connect(path); probe >= 0) {
        ::close(probe);
        return false;
    }
    ::unlink(path.c_str());

    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    // The runtime folder is closed to other users, and every caller's user is
    // checked again on connection, so the socket's own mode is left alone.
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0 || ::listen(fd, 4) != 0 ||
        ::pipe2(m_impl->stopPipe, O_CLOEXEC) != 0) {
        ::close(fd);
        return false;
    }
    m_impl->listenFd = fd;
    m_impl->path = path;
    m_impl->target = target;
    m_impl->handle = uint32_t(::getpid());
    m_impl->thread = std::thread([impl = m_impl.get()] { impl->Serve(); });
    return true;
}

void InstanceWindow::Withdraw() {
    Impl& d = *m_impl;
    if (d.listenFd < 0) return;
    const char stop = 1;
    (void)!::write(d.stopPipe[1], &stop, 1);
    if (d.thread.joinable()) d.thread.join();
    ::close(d.listenFd);
    ::close(d.stopPipe[0]);
    ::close(d.stopPipe[1]);
    ::unlink(d.path.c_str());
    d.listenFd = d.stopPipe[0] = d.stopPipe[1] = -1;
    d.path.clear();
    d.target = nullptr;
    d.handle = 0;
}

uint32_t InstanceWindow::Handle() const { return m_impl->handle; }

// ---------------------------------------------------------------------------

uint32_t FindWindowAndPost(const std::string& caption, UINT id, WPARAM wParam, LPARAM lParam) {
    const int fd = Connect(WindowSocketPath(caption));
    if (fd < 0) return 0;
    uint8_t req[kRequestSize];
    std::memcpy(req, kRequestMagic, 4);
    PutLE(req + 4, id, 4);
    PutLE(req + 8, uint64_t(wParam), 8);
    PutLE(req + 16, uint64_t(lParam), 8);
    uint8_t reply[4] = {};
    const bool ok = WriteAll(fd, req, sizeof(req)) && ReadAll(fd, reply, sizeof(reply), kReplyTimeoutMs);
    ::close(fd);
    return ok ? uint32_t(GetLE(reply, 4)) : 0;
}

} // namespace vorla
