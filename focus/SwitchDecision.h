// What to do once a program has settled in front: switch the mouse to its
// profile now, keep the switch for later (no mouse, or the window is busy
// with its own Apply, a macro recording or a dialog), or nothing.
#pragma once

#include <string>

namespace vorla {

enum class SwitchAction { None, Switch, Later };

struct SwitchSituation {
    int wanted = 0;           // the rules' profile 1..5; 0: leave the mouse as it is
    int onMouse = 0;          // the profile the mouse holds (1..5; 0 unknown)
    bool mousePresent = true;
    bool busy = false;        // an Apply, a macro recording or a dialog of the window is in progress
};

struct SwitchVerdict {
    SwitchAction action = SwitchAction::None;
    std::string why; // for the log
};

SwitchVerdict DecideSwitch(const SwitchSituation& s);

} // namespace vorla
