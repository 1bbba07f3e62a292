/*
 * Decides what to do with a settled program in a fixed order: leaving the profile, or the mouse
 * already holding it, means nothing to do. Next, no mouse or a busy window defers the switch. Only
 * after all of these does it switch.
 */
#include "focus/SwitchDecision.h"

namespace vorla {

SwitchVerdict DecideSwitch(const SwitchSituation& s) {
    const std::string to = "profile " + std::to_string(s.wanted);
    if (s.wanted == 0) return {SwitchAction::None, "the rules leave the profile as it is"};
    if (s.wanted == s.onMouse) return {SwitchAction::None, "the mouse already holds " + to};
    if (!s.mousePresent) return {SwitchAction::Later, "no mouse connected: " + to + " is kept until it arrives"};
    if (s.busy) return {SwitchAction::Later, to + " waits: the window is busy (apply, recording or dialog)"};
    return {SwitchAction::Switch, "switching to " + to};
}

} // namespace vorla
