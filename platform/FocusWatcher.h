// Which program is in front: one small watcher per window system, each told
// by the window system when the active window changes (no polling). The
// watcher is chosen at run time from what the session offers; each says
// which it is (Name) so the log can tell.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace vorla {

// The program of the window in front. `path` is its executable (empty
// where the window system gives no process); `appClass` its window class
// (X11's WM_CLASS class part) or Wayland app id; `pid` 0 when unknown.
struct FocusedProgram {
    std::string path;
    std::string appClass;
    uint32_t pid = 0;

    bool operator==(const FocusedProgram& o) const { return path == o.path && appClass == o.appClass; }
    bool operator!=(const FocusedProgram& o) const { return !(*this == o); }
    bool Empty() const { return path.empty() && appClass.empty(); }
};

class FocusWatcher {
public:
    using Changed = std::function<void(const FocusedProgram&)>;
    virtual ~FocusWatcher() = default; // stops watching

    // "X11 (_NET_ACTIVE_WINDOW)", "Windows (foreground event hook)".
    virtual const char* Name() const = 0;

    // Starts watching on a thread of its own; `changed` is called there with
    // the program in front now and after each change of the active window.
    // False with `why` when it cannot watch.
    virtual bool Start(Changed changed, std::string& why) = 0;
};

// The watcher for this session, or null with `why` saying in one sentence
// why none can watch here and what would make it possible.
std::unique_ptr<FocusWatcher> CreateFocusWatcher(std::string& why);

} // namespace vorla
