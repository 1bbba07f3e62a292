// This process and others: its id, whether another one still runs, and what
// the process sets up before it writes anything.
#pragma once

#include <cstdint>

namespace vorla {

uint32_t CurrentProcessId();

// Whether a process with this id runs (as far as this user can tell).
bool ProcessRuns(uint32_t id);

// Once at start: a write that reaches the file-size limit fails with an
// error the program reports (EFBIG) instead of ending the process.
void PrepareProcess();

} // namespace vorla
