#include "platform/Process.h"

#include "platform/windows/Win32.h"

namespace vorla {

uint32_t CurrentProcessId() { return uint32_t(::GetCurrentProcessId()); }

bool ProcessRuns(uint32_t id) {
    if (id == 0) return false;
    win32::Handle process(::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, DWORD(id)));
    if (!process) return ::GetLastError() == ERROR_ACCESS_DENIED; // runs, but is not ours to look at
    DWORD code = 0;
    return ::GetExitCodeProcess(process.Get(), &code) && code == STILL_ACTIVE;
}

// Windows has no file-size signal: a write past a limit fails by itself.
void PrepareProcess() {}

} // namespace vorla
