#include "platform/Process.h"

#include <cerrno>
#include <csignal>
#include <sys/types.h>
#include <unistd.h>

namespace vorla {

uint32_t CurrentProcessId() { return uint32_t(::getpid()); }

bool ProcessRuns(uint32_t id) {
    if (id == 0) return false;
    // Signal 0 only asks; EPERM means it runs but belongs to another user.
    return ::kill(pid_t(id), 0) == 0 || errno == EPERM;
}

void PrepareProcess() { std::signal(SIGXFSZ, SIG_IGN); }

} // namespace vorla
