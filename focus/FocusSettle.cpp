#include "focus/FocusSettle.h"

namespace vorla {

void FocusSettle::Changed(const FocusedProgram& program, int64_t nowMs) {
    if (m_hasPending && program == m_pending) return; // the same program again: its time runs on
    m_pending = program;
    m_since = nowMs;
    m_hasPending = true;
}

int64_t FocusSettle::WaitMs(int64_t nowMs) const {
    if (!m_hasPending) return -1;
    const int64_t left = m_since + kFocusSettleMs - nowMs;
    return left > 0 ? left : 0;
}

bool FocusSettle::Take(int64_t nowMs, FocusedProgram& settled) {
    if (WaitMs(nowMs) != 0) return false;
    m_hasPending = false;
    if (m_hasReported && m_pending == m_reported) return false; // flickered back to where it was
    m_reported = m_pending;
    m_hasReported = true;
    settled = m_pending;
    return true;
}

} // namespace vorla
