/*
 * Picks the mouse settings backend once: either one installed with SetSystemMouse, which wins in
 * every call, or the platform's, built by CreatePlatformSystemMouse on a detached thread or on the
 * caller's own. A shared Choice, guarded by its mutex, records whether choosing has started, the
 * backend once made, and the callbacks waiting for it. Choose stores the backend, wakes
 * SystemMouse's waiters through the condition variable, then runs the callbacks.
 */
#include "platform/SystemMouse.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace vorla {

namespace {

// Read without taking the Choice mutex, so it is atomic; when set it hides the chosen backend.
std::atomic<SystemMouseBackend*> g_installed{nullptr};

// The platform's backend and its choice. Never freed: a choice still
// running when the program ends must find it there.
struct Choice {
    std::mutex mutex;
    std::condition_variable chosen;
    bool started = false;
    std::unique_ptr<SystemMouseBackend> backend; // set once, when chosen
    std::vector<std::function<void()>> waiting;
};

Choice& TheChoice() {
    static Choice* choice = new Choice;
    return *choice;
}

void Choose() {
    // Built before the lock is taken, so the slow desktop probing never holds the mutex and
    // SystemMouseIfChosen does not wait behind it.
    std::unique_ptr<SystemMouseBackend> backend = CreatePlatformSystemMouse();
    Choice& c = TheChoice();
    std::vector<std::function<void()>> waiting;
    {
        std::lock_guard<std::mutex> lock(c.mutex);
        c.backend = std::move(backend);
        // The callbacks are moved out under the lock and run after it is released, so a callback
        // may call SystemMouseIfChosen without deadlocking.
        waiting.swap(c.waiting);
    }
    c.chosen.notify_all();
    for (auto& f : waiting)
        if (f) f();
}

} // namespace

void ChooseSystemMouseAhead(std::function<void()> whenChosen) {
    // An installed backend (a test's) is the one used: nothing to choose.
    if (g_installed.load()) {
        if (whenChosen) whenChosen();
        return;
    }
    Choice& c = TheChoice();
    {
        std::lock_guard<std::mutex> lock(c.mutex);
        if (!c.backend) {
            c.waiting.push_back(std::move(whenChosen));
            // Choosing is already under way on another thread; the queued callback runs when that
            // choice ends.
            if (c.started) return;
            c.started = true;
            std::thread(Choose).detach();
            return;
        }
    }
    // The backend already exists, so the callback runs here on the caller's thread.
    if (whenChosen) whenChosen();
}

SystemMouseBackend* SystemMouseIfChosen() {
    if (SystemMouseBackend* b = g_installed.load()) return b;
    Choice& c = TheChoice();
    std::lock_guard<std::mutex> lock(c.mutex);
    return c.backend.get();
}

SystemMouseBackend& SystemMouse() {
    if (SystemMouseBackend* b = g_installed.load()) return *b;
    Choice& c = TheChoice();
    std::unique_lock<std::mutex> lock(c.mutex);
    // Nobody has started, so the choice is made on this thread; the lock is dropped because Choose
    // takes the mutex itself.
    if (!c.started) {
        c.started = true;
        lock.unlock();
        Choose();
        lock.lock();
    }
    // Also covers a choice another thread started: this waits until that thread stores the
    // backend.
    c.chosen.wait(lock, [&c] { return c.backend != nullptr; });
    return *c.backend;
}

void SetSystemMouse(SystemMouseBackend* backend) { g_installed = backend; }

} // namespace vorla
