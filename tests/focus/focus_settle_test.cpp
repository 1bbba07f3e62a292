// The settle rule (focus that flickers writes once at most, for the program
// that stays in front), the switch decision, and the switching role.
#include "focus/FocusSettle.h"
#include "focus/SwitchDecision.h"
#include "focus/SwitchingRole.h"

#include "../support/TestFolder.h"

#include <gtest/gtest.h>

#include <vector>

using namespace vorla;

namespace {

const FocusedProgram A{"/usr/bin/a", "A", 1}, B{"/usr/bin/b", "B", 2}, C{"", "C", 0};

struct Event {
    int64_t at;
    FocusedProgram program;
};

// Feeds the events, taking what settles at every millisecond up to `until`
// (as a loop that sleeps exactly WaitMs would): the programs reported.
std::vector<std::string> Reported(const std::vector<Event>& events, int64_t until) {
    // All events due at a millisecond are fed before Take, and each settled program is recorded as
    // class@time.
    FocusSettle settle;
    std::vector<std::string> out;
    size_t next = 0;
    for (int64_t now = 0; now <= until; ++now) {
        while (next < events.size() && events[next].at == now) settle.Changed(events[next++].program, now);
        FocusedProgram p;
        if (settle.Take(now, p)) out.push_back(p.appClass + "@" + std::to_string(now));
    }
    return out;
}

} // namespace

TEST(FocusSettle, FlickerWritesOnceForTheProgramThatStays) {
    // S is the settle time: a program must stay in front S ms after the last change before Take
    // returns it, so B at 0, C at 40 and A at 80 report only A at 80 + S.
    const int64_t S = kFocusSettleMs;
    struct Case {
        const char* what;
        std::vector<Event> events;
        std::vector<std::string> reported;
    };
    const Case cases[] = {
        {"one change", {{0, A}}, {"A@" + std::to_string(S)}},
        {"alt-tab through B and C, stays on A", {{0, B}, {40, C}, {80, A}}, {"A@" + std::to_string(80 + S)}},
        {"back and forth, ends on B", {{0, A}, {50, B}, {100, A}, {150, B}}, {"B@" + std::to_string(150 + S)}},
        {"A settles, a flicker through B back to A: nothing more", {{0, A}, {S + 10, B}, {S + 60, A}},
         {"A@" + std::to_string(S)}},
        {"the same program told twice keeps its time", {{0, A}, {S - 1, A}}, {"A@" + std::to_string(S)}},
        {"two programs that each stay", {{0, A}, {1000, B}}, {"A@" + std::to_string(S), "B@" + std::to_string(1000 + S)}},
        {"a change just before the end restarts the time", {{0, A}, {S - 1, B}}, {"B@" + std::to_string(2 * S - 1)}},
        {"nothing changes", {}, {}},
    };
    // Every case runs to 3000 ms, well past each last change plus S.
    for (const Case& c : cases) EXPECT_EQ(Reported(c.events, 3000), c.reported) << c.what;
}

TEST(FocusSettle, WaitsOnlyWhileSomethingIsPending) {
    FocusSettle settle;
    // -1 means nothing is pending; right after a change the wait is the full settle time, and past
    // due it is 0, not negative.
    EXPECT_EQ(settle.WaitMs(0), -1); // nothing to wake up for
    settle.Changed(A, 100);
    EXPECT_EQ(settle.WaitMs(100), kFocusSettleMs);
    EXPECT_EQ(settle.WaitMs(100 + kFocusSettleMs + 50), 0);
    FocusedProgram p;
    EXPECT_TRUE(settle.Take(100 + kFocusSettleMs + 50, p));
    // After Take nothing is pending, so -1 again.
    EXPECT_EQ(settle.WaitMs(10000), -1);
}

TEST(SwitchDecision, Table) {
    struct Case {
        SwitchSituation s;
        SwitchAction action;
        const char* why;
    };
    // Leave (0) and a profile already held give None even without a mouse or while busy; only a
    // needed switch turns into Later in those two cases.
    const Case cases[] = {
        {{3, 1, true, false}, SwitchAction::Switch, "switching to profile 3"},
        {{3, 0, true, false}, SwitchAction::Switch, "switching to profile 3"},
        {{3, 3, true, false}, SwitchAction::None, "already holds profile 3"},
        {{0, 2, true, false}, SwitchAction::None, "leave"},
        {{0, 2, false, true}, SwitchAction::None, "leave"},
        {{4, 1, false, false}, SwitchAction::Later, "no mouse connected"},
        {{4, 1, true, true}, SwitchAction::Later, "busy"},
        {{4, 4, false, true}, SwitchAction::None, "already holds"},
    };
    for (const Case& c : cases) {
        const SwitchVerdict v = DecideSwitch(c.s);
        EXPECT_EQ(v.action, c.action) << v.why;
        EXPECT_NE(v.why.find(c.why), std::string::npos) << v.why;
    }
}

TEST(SwitchingRole, OneHolderTheOtherSaysWho) {
    const auto dir = testsupport::TestFolder("vorla-role-");
    const std::string data = dir.string() + "/";
    {
        // In one data folder the first SwitchingRole holds the role, and the second is refused
        // with a text naming the holder.
        SwitchingRole window(data, "the window");
        ASSERT_TRUE(window.Held()) << window.Refusal();
        SwitchingRole watch(data, "vorlactl apps watch");
        EXPECT_FALSE(watch.Held());
        EXPECT_NE(watch.Refusal().find("the window switches the profiles"), std::string::npos) << watch.Refusal();
    }
    // The holder gives the role back when it goes out of scope, so a new one holds it.
    SwitchingRole after(data, "vorlactl apps watch");
    EXPECT_TRUE(after.Held()) << "given back when its holder ends: " << after.Refusal();
}
