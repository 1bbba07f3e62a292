// The write thread of Apply (and of restoring the defaults): writes a
// profile to the mouse, and the desktop its mouse settings, while the
// progress dialog runs, moves its bar and closes it at the end, and shows
// the failure box itself (and which mouse settings the desktop did not
// take). The desktop's tools never run on the window's thread.
//
// One write at a time: the progress dialog cannot be closed while the write
// runs (its close button is disabled), and Apply waits for the thread to end
// before it returns, so neither a second Apply nor a restore of defaults can
// start a write while one runs. While it waits, the window thread goes on
// handling posted messages (the failure box of the thread needs it) but no
// user input.
#pragma once

#include "platform/Message.h"
#include "record/ProfileRecord.h"

#include <atomic>
#include <string>
#include <thread>

namespace vorla {

class CUSBDriver;

class ApplyWriter {
public:
    ApplyWriter() = default;
    ~ApplyWriter();
    ApplyWriter(const ApplyWriter&) = delete;
    ApplyWriter& operator=(const ApplyWriter&) = delete;

    // Starts the write thread. The caller keeps `profile` and `driver`
    // untouched until Wait() has returned. A failed write is told by the
    // thread unless `tellFailure` is false (the caller tells it then); mouse
    // settings the desktop did not take are told in any case.
    void Start(ProfileFile* profile, HWND progress, CUSBDriver* driver, bool tellFailure = true);

    // Handles posted messages (no user input) until the thread has ended,
    // then joins it. Returns whether the write succeeded.
    bool Wait();

    bool Running() const { return m_thread.joinable(); }

    // What a failed write tells (the product's text and why); valid after Wait().
    const std::string& Failure() const { return m_failure; }

private:
    void Run(ProfileFile* profile, HWND progress, CUSBDriver* driver, bool tellFailure);

    std::thread m_thread;
    std::atomic<bool> m_done{false};
    std::atomic<bool> m_ok{false};
    std::string m_failure; // written by the thread before m_done
};

} // namespace vorla
