// The desktop's mouse settings, as the profile carries them.
//
// A backend reads and writes one setting at a time. Write() stores the value
// for the user's session and lets running programs know (the settings
// broadcast). A backend that cannot represent a setting says so through
// Takes() and returns false from both calls.
#pragma once

#include <array>
#include <functional>
#include <memory>

namespace vorla {

enum class SystemMouseParam {
    DoubleClickTime,  // value[0]: milliseconds
    WheelScrollLines, // value[0]: lines per notch, -1 = one page
    Acceleration,     // value[0..2]: threshold 1, threshold 2, acceleration (6,10,1 on; 0,0,0 off)
    PointerSpeed,     // value[0]: 1..20
    MouseTrails,      // value[0]: 0 = off
};

using SystemMouseValue = std::array<int, 3>;

class SystemMouseBackend {
public:
    virtual ~SystemMouseBackend() = default;
    virtual bool Read(SystemMouseParam param, SystemMouseValue& value) = 0;
    virtual bool Write(SystemMouseParam param, const SystemMouseValue& value) = 0;
    // Whether the desktop has a setting for `value` of `param` (the wheel's
    // -1, one page per notch, is asked apart from its line counts). What it
    // cannot take is not written, and the button page shows it disabled.
    virtual bool Takes(SystemMouseParam /*param*/, const SystemMouseValue& /*value*/) const { return true; }
    // For the log: which desktop's settings these are.
    virtual const char* Name() const { return "system"; }
};

// The platform's backend (on Linux: the backend of the session's desktop,
// platform/linux/DesktopMouse.h).
std::unique_ptr<SystemMouseBackend> CreatePlatformSystemMouse();

// The backend ApplySystemMouseSettings uses; tests install a recording one.
// Choosing the platform's asks the desktop's tools (a few seconds at most,
// each with a time limit): this waits for a choice another thread is
// making, or makes it here. Never on a window's thread: it uses the two
// calls below.
SystemMouseBackend& SystemMouse();
void SetSystemMouse(SystemMouseBackend* backend); // not owned; null restores the platform one

// Starts choosing the platform's backend on a thread of its own (once);
// `whenChosen` runs on that thread when it is chosen (at once, here, when
// it already is, or when one is installed). A window thread posts from
// there to itself.
void ChooseSystemMouseAhead(std::function<void()> whenChosen = {});
// The backend when it is chosen (or installed), else null; never waits.
SystemMouseBackend* SystemMouseIfChosen();

} // namespace vorla
