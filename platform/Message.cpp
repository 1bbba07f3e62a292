#include "platform/Message.h"

#include <mutex>
#include <unordered_set>

namespace vorla {

namespace {
std::mutex& TargetsMutex() {
    static std::mutex m;
    return m;
}
std::unordered_set<MessageTarget*>& Targets() {
    static std::unordered_set<MessageTarget*> s;
    return s;
}
} // namespace

void RegisterMessageTarget(MessageTarget* target) {
    std::lock_guard<std::mutex> lock(TargetsMutex());
    Targets().insert(target);
}

void UnregisterMessageTarget(MessageTarget* target) {
    std::lock_guard<std::mutex> lock(TargetsMutex());
    Targets().erase(target);
}

bool PostMessage(HWND hwnd, UINT id, WPARAM wParam, LPARAM lParam) {
    if (!hwnd) return false;
    // The lock is held while delivering so a window cannot unregister (and be
    // destroyed) half-way through a post from another thread.
    std::lock_guard<std::mutex> lock(TargetsMutex());
    if (!Targets().count(hwnd)) return false;
    hwnd->deliver(Message{id, wParam, lParam});
    return true;
}

} // namespace vorla
