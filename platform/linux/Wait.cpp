/*
 * A wakeup signal built on a nonblocking eventfd counter, and a poll-based wait for the first
 * readable descriptor in a set. Raise adds one to the counter, Clear empties it, and IsRaised
 * checks it without waiting.
 */
#include "platform/Wait.h"

#include <cerrno>
#include <cstdint>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>
#include <vector>

namespace vorla {

WaitSignal::WaitSignal() : m_fd(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

WaitSignal::~WaitSignal() {
    if (m_fd >= 0) ::close(m_fd);
}

void WaitSignal::Raise() {
    const uint64_t one = 1;
    // A signal interrupted before writing is retried; any other failure is dropped.
    while (::write(m_fd, &one, sizeof(one)) < 0 && errno == EINTR) {
    }
}

void WaitSignal::Clear() {
    uint64_t value = 0;
    // One read returns and zeroes the whole counter, so a single Clear undoes any number of Raise
    // calls; on an empty counter the read fails with EAGAIN, which is ignored.
    while (::read(m_fd, &value, sizeof(value)) < 0 && errno == EINTR) {
    }
}

bool WaitSignal::IsRaised() const {
    pollfd p{m_fd, POLLIN, 0};
    return ::poll(&p, 1, 0) == 1;
}

// Returns the index of the first descriptor with any revents (readable, hang-up or error), -1 on
// timeout and -2 when poll fails; an interrupted poll starts again with the full timeout.
int WaitReadable(const int* descriptors, int count, int timeoutMs) {
    std::vector<pollfd> fds(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) fds[size_t(i)] = pollfd{descriptors[i], POLLIN, 0};
    for (;;) {
        const int rc = ::poll(fds.data(), fds.size(), timeoutMs);
        if (rc < 0 && errno == EINTR) continue;
        if (rc < 0) return -2;
        if (rc == 0) return -1;
        for (int i = 0; i < count; ++i)
            if (fds[size_t(i)].revents) return i;
        return -1;
    }
}

int LastSystemError() { return errno; }

bool IsTimeoutError(int error) { return error == ETIMEDOUT; }

} // namespace vorla
