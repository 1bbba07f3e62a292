#include "device/DeviceListener.h"

#include "app/Log.h"
#include "base/Bytes.h"

#include <cstring>

namespace vorla {

namespace {
constexpr int kReportLength = 5; // report id 7 and four bytes of event data
constexpr int kPassPauseMs = 30;
constexpr int kNoHandlePauseMs = 100;
} // namespace

DeviceListener::~DeviceListener() { Stop(); }

void DeviceListener::Start(HWND window) {
    if (m_thread.joinable()) return;
    m_window = window;
    m_stopFlag = false;
    m_stop.Clear();
    m_thread = std::thread([this] { Run(); });
}

void DeviceListener::Stop() {
    m_stopFlag = true;
    m_stop.Raise();
    if (m_thread.joinable()) m_thread.join();
}

QuorvelHandle DeviceListener::Handle() const { return m_published.load(); }

void DeviceListener::SetHandle(QuorvelHandle handle) {
    m_wake.Raise(); // the thread lets go of the handle at once
    QuorvelHandle old = nullptr;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        old = m_handle;
        m_handle = handle;
        m_published = handle;
        m_wake.Clear();
    }
    if (old && old != handle && m_lib.CloseHidDevice) m_lib.CloseHidDevice(old);
}

void DeviceListener::Post(const uint8_t* report) const {
    PostMessage(m_window, WM_DEVICE_EVENT, WPARAM(LoadU32(report + 1)), 0);
}

void DeviceListener::Run() {
    LogPrint("Thread Start...");
    const int stopFd = m_stop.Descriptor();
    while (!m_stopFlag) {
        if (WaitReadable(&stopFd, 1, kPassPauseMs) == 0) continue; // stop raised: the loop ends
        std::unique_lock<std::mutex> lock(m_mutex);
        if (!m_handle) {
            lock.unlock();
            WaitReadable(&stopFd, 1, kNoHandlePauseMs);
            continue;
        }
        uint8_t report[kReportLength] = {7, 0, 0, 0, 0};
        const int got = m_lib.ReadHidInput(m_handle, report, kReportLength);
        if (got > 0) { // finished at once
            lock.unlock();
            Post(report);
            continue;
        }
        if (got < 0) continue; // any other read failure: start over

        // Pending: wait for the report, the stop signal or a handle change.
        const int fds[3] = {m_lib.GetHidDeviceFd(m_handle), stopFd, m_wake.Descriptor()};
        const int which = WaitReadable(fds, 3, -1);
        if (which == 0) {
            std::memset(report + 1, 0, kReportLength - 1);
            if (m_lib.ReadHidInput(m_handle, report, kReportLength) > 0) {
                lock.unlock();
                LogPrint("Buffer= %x %x %x %x", report[1], report[2], report[3], report[4]);
                Post(report);
            }
        } else if (which == 1) {
            LogPrint("hObject[1] is signal");
        } else if (which == 2) {
            // SetHandle waits for the lock; the next pass uses the new handle.
        } else {
            LogPrint("GetLastError=%d\n", LastSystemError());
        }
    }
    LogPrint("Thread exit!\n");
}

} // namespace vorla
