// Focus that flickers (alt-tab through several windows, a menu that takes
// the focus for a moment) must not write a profile per window it passes:
// only the program that stays in front for the settle time counts, and the
// same program is reported once until another one has settled.
#pragma once

#include "platform/FocusWatcher.h"

#include <cstdint>

namespace vorla {

// How long a program must stay in front before its profile is chosen.
constexpr int kFocusSettleMs = 300;

class FocusSettle {
public:
    // The program in front changed at `nowMs` (any clock in milliseconds).
    void Changed(const FocusedProgram& program, int64_t nowMs);

    // Milliseconds until a pending program has settled: 0 when it has, -1
    // when nothing is pending (wait for the next change).
    int64_t WaitMs(int64_t nowMs) const;

    // The program that has settled by `nowMs`, once; false while it has not
    // yet, when nothing changed, or when the program that stayed in front is
    // the one reported last.
    bool Take(int64_t nowMs, FocusedProgram& settled);

private:
    FocusedProgram m_pending;
    int64_t m_since = 0;
    bool m_hasPending = false;
    FocusedProgram m_reported;
    bool m_hasReported = false;
};

} // namespace vorla
