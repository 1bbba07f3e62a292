// The listener thread: waits for input report 7 on the event interface
// (g_hNotify) together with a stop signal, and posts each report's bytes 1
// to 4 to the window as WM_DEVICE_EVENT.
//
// The event handle is changed only through SetHandle(), which wakes the
// thread and takes the handle over only once the thread has let go of it:
// no wait or read ever runs on a handle that has been closed. Stop() raises
// the stop signal and joins the thread, which returns at once.
#pragma once

#include "device/HidLibrary.h"
#include "platform/Message.h"
#include "platform/Wait.h"

#include <atomic>
#include <mutex>
#include <thread>

namespace vorla {

class DeviceListener {
public:
    explicit DeviceListener(const HidLibrary& library) : m_lib(library) {}
    ~DeviceListener();

    void Start(HWND window);
    void Stop();
    bool Running() const { return m_thread.joinable(); }

    // g_hNotify. SetHandle closes the previous handle (through the library)
    // after the thread has let go of it.
    QuorvelHandle Handle() const;
    void SetHandle(QuorvelHandle handle);

private:
    void Run();
    void Post(const uint8_t* report) const;

    const HidLibrary& m_lib;
    HWND m_window = nullptr;
    std::thread m_thread;
    std::atomic<bool> m_stopFlag{false};
    WaitSignal m_stop; // event B
    WaitSignal m_wake; // the handle is about to change
    std::mutex m_mutex; // held while the thread uses the handle
    QuorvelHandle m_handle = nullptr;
    std::atomic<QuorvelHandle> m_published{nullptr}; // m_handle for other threads, without the lock
};

} // namespace vorla
