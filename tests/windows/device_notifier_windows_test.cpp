// Device notices on Windows: what WM_DEVICECHANGE says about the USB device
// interface class reaches the callback as an arrival or a removal with the
// interface's name. Without hardware (Wine has none) the notices are sent
// to the notifier's own hidden window as the system sends them.
#include "platform/DeviceNotifier.h"
#include "platform/windows/Win32.h"
#include "vmouse/Watch.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <thread>
#include <vector>

using namespace vorla;

namespace {

class NoticeRecorder {
public:
    DeviceNotifier::Callback Callback() {
        return [this](const DeviceChange& c) {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_changes.push_back(c);
        };
    }
    std::vector<DeviceChange> Changes() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_changes;
    }

private:
    std::mutex m_mutex;
    std::vector<DeviceChange> m_changes;
};

// The notifier's hidden window, once its thread has made it.
HWND NoticeWindow() {
    for (int i = 0; i < 200; ++i) {
        if (HWND hwnd = ::FindWindowExW(win32::MessageOnly(), nullptr, L"VorlaDeviceNotifier", nullptr)) return hwnd;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return nullptr;
}

// A DEV_BROADCAST_DEVICEINTERFACE_W with `name`, as the system builds it.
std::vector<uint8_t> Broadcast(DWORD type, const std::wstring& name) {
    std::vector<uint8_t> bytes(offsetof(DEV_BROADCAST_DEVICEINTERFACE_W, dbcc_name) + (name.size() + 1) * sizeof(wchar_t));
    auto* b = reinterpret_cast<DEV_BROADCAST_DEVICEINTERFACE_W*>(bytes.data());
    b->dbcc_size = DWORD(bytes.size());
    b->dbcc_devicetype = type;
    std::copy(name.begin(), name.end(), b->dbcc_name);
    return bytes;
}

TEST(DeviceNotifierWindows, UsbInterfaceNoticesReachTheCallback) {
    NoticeRecorder recorder;
    auto notifier = CreateDeviceNotifier(vmouse::WatchDefault());
    ASSERT_TRUE(notifier->Start(recorder.Callback()));
    const HWND hwnd = NoticeWindow();
    ASSERT_NE(hwnd, nullptr);

    const std::wstring mouse = L"\\\\?\\USB#VID_3C5E&PID_2E41#5&1a2b3c&0&2#{a5dcbf10-6530-11d2-901f-00c04fb951ed}";
    struct Case {
        WPARAM event;
        DWORD type;
        std::wstring name;
    } cases[] = {
        {DBT_DEVICEARRIVAL, DBT_DEVTYP_DEVICEINTERFACE, mouse},
        {DBT_DEVICEREMOVECOMPLETE, DBT_DEVTYP_DEVICEINTERFACE, mouse},
        {DBT_DEVICEARRIVAL, DBT_DEVTYP_VOLUME, L"not an interface"},            // ignored
        {DBT_DEVICEQUERYREMOVE, DBT_DEVTYP_DEVICEINTERFACE, L"not a change"},   // ignored
        {DBT_DEVICEARRIVAL, DBT_DEVTYP_DEVICEINTERFACE, L"\\\\?\\USB#VID_046D&PID_C077#\x00e9"},
    };
    for (Case& c : cases) {
        std::vector<uint8_t> b = Broadcast(c.type, c.name);
        ::SendMessageW(hwnd, WM_DEVICECHANGE, c.event, reinterpret_cast<LPARAM>(b.data()));
    }
    notifier->Stop();
    const std::vector<DeviceChange> got = recorder.Changes();
    ASSERT_EQ(got.size(), 3u);
    EXPECT_TRUE(got[0].arrival);
    EXPECT_EQ(got[0].name, "\\\\?\\USB#VID_3C5E&PID_2E41#5&1a2b3c&0&2#{a5dcbf10-6530-11d2-901f-00c04fb951ed}");
    EXPECT_FALSE(got[1].arrival);
    EXPECT_EQ(got[1].name, got[0].name);
    EXPECT_EQ(got[2].name, "\\\\?\\USB#VID_046D&PID_C077#\xC3\xA9"); // UTF-8

    // Stopped: the window is gone and nothing more arrives.
    EXPECT_EQ(::FindWindowExW(win32::MessageOnly(), nullptr, L"VorlaDeviceNotifier", nullptr), nullptr);
}

} // namespace
