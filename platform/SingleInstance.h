// One running instance per user, and the signal a second start sends to the
// first one.
//
// The lock is a named, session-wide object: the first process that creates
// it holds it until it closes it or ends (a crash releases it too). A second
// process learns that the name is taken and does not wait for it.
//
// A window of the running instance can publish itself under its caption
// (InstanceWindow); a second start finds it by that caption and posts it a
// message (FindWindowAndPost), which the window receives on its own thread
// like any other posted message. Only processes of the same user can reach
// a published window.
#pragma once

#include "platform/Message.h"

#include <cstdint>
#include <memory>
#include <string>

namespace vorla {

class SingleInstanceLock {
public:
    enum class Result {
        Created,       // this process holds the lock now
        AlreadyExists, // another process holds it
        Failed,        // the lock could not be made at all (the caller goes on alone)
    };

    SingleInstanceLock();
    ~SingleInstanceLock();
    SingleInstanceLock(const SingleInstanceLock&) = delete;
    SingleInstanceLock& operator=(const SingleInstanceLock&) = delete;

    // Creates the lock called `name` (any text; it is turned into a safe file
    // name). A second Create on a held lock closes the first one.
    Result Create(const std::string& name);
    bool IsHeld() const;
    // Releases the lock; safe to call when none is held.
    void Close();

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

// A top-level window as another process sees it: published under its caption
// for as long as the object lives. Messages posted to it by FindWindowAndPost
// are handed to `target` with PostMessage (from a listening thread).
class InstanceWindow {
public:
    InstanceWindow();
    ~InstanceWindow();
    InstanceWindow(const InstanceWindow&) = delete;
    InstanceWindow& operator=(const InstanceWindow&) = delete;

    // Publishes `target` under `caption`. False when the caption cannot be
    // published (for example another live window of this user holds it).
    bool Publish(const std::string& caption, HWND target);
    void Withdraw();
    // The handle other processes see (0 while nothing is published).
    uint32_t Handle() const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

// Looks for a published window of this user whose caption equals `caption`.
// When there is one, posts (id, wParam, lParam) to it and returns its handle;
// returns 0 when none was found.
uint32_t FindWindowAndPost(const std::string& caption, UINT id, WPARAM wParam, LPARAM lParam);

} // namespace vorla
