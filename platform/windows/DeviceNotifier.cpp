// Device notices on Windows: WM_DEVICECHANGE for the USB device interface
// class (names like "\\?\USB#VID_3C5E&PID_2E41#...#{a5dcbf10-...}") on a
// hidden message-only window of the notifier's own thread, and the virtual
// mouse's plug and unplug notices on its watching connection.
#include <winsock2.h>

#include "platform/DeviceNotifier.h"

#include "base/LogSink.h"
#include "platform/windows/Win32.h"

#include <thread>

namespace vorla {

namespace {

constexpr wchar_t kWindowClass[] = L"VorlaDeviceNotifier";
// GUID_DEVINTERFACE_USB_DEVICE
constexpr GUID kUsbDeviceInterface = {0xA5DCBF10, 0x6530, 0x11D2, {0x90, 0x1F, 0x00, 0xC0, 0x4F, 0xB9, 0x51, 0xED}};
// Used both as the timeout of each connect attempt and as the pause between attempts while the
// virtual mouse is away.
constexpr int kWatchTimeoutMs = 1000;

class WindowsDeviceNotifier : public DeviceNotifier {
public:
    explicit WindowsDeviceNotifier(std::unique_ptr<NoticeSource> second) : m_watch(std::move(second)) {}
    ~WindowsDeviceNotifier() override { Stop(); }

    // Stop comes first, so at most one loop thread runs. The stop event is manual-reset: once set,
    // every later wait on it returns at once.
    bool Start(Callback callback) override {
        Stop();
        m_callback = std::move(callback);
        m_stop = win32::Handle(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
        if (!m_stop) return false;
        m_thread = std::thread([this] { Loop(); });
        return true;
    }

    // The event is set before the join so the loop can leave its wait. It is reset only
    // afterwards, because the thread still reads it until then.
    void Stop() override {
        if (m_thread.joinable()) {
            ::SetEvent(m_stop.Get());
            m_thread.join();
        }
        m_stop.Reset();
    }

private:
    static LRESULT CALLBACK WindowProc(::HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
        if (msg == WM_DEVICECHANGE && (wParam == DBT_DEVICEARRIVAL || wParam == DBT_DEVICEREMOVECOMPLETE)) {
            const auto* header = reinterpret_cast<const DEV_BROADCAST_HDR*>(lParam);
            auto* self = reinterpret_cast<WindowsDeviceNotifier*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA));
            if (self && header && header->dbch_devicetype == DBT_DEVTYP_DEVICEINTERFACE &&
                header->dbch_size > offsetof(DEV_BROADCAST_DEVICEINTERFACE_W, dbcc_name)) {
                const auto* device = reinterpret_cast<const DEV_BROADCAST_DEVICEINTERFACE_W*>(header);
                // The name's length is bounded by the size the header reports, after the name's
                // offset; wcsnlen keeps a name with no terminator within those bytes.
                const size_t chars =
                    (header->dbch_size - offsetof(DEV_BROADCAST_DEVICEINTERFACE_W, dbcc_name)) / sizeof(wchar_t);
                const std::wstring name(device->dbcc_name, ::wcsnlen(device->dbcc_name, chars));
                self->m_callback(DeviceChange{wParam == DBT_DEVICEARRIVAL, win32::Narrow(name.c_str())});
            }
            return TRUE;
        }
        return ::DefWindowProcW(hwnd, msg, wParam, lParam);
    }

    ::HWND CreateNoticeWindow() {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof(wc);
        wc.lpfnWndProc = WindowProc;
        wc.hInstance = ::GetModuleHandleW(nullptr);
        wc.lpszClassName = kWindowClass;
        // The class is registered once per process, so a second notifier's failed registration
        // counts as success.
        if (!::RegisterClassExW(&wc) && ::GetLastError() != ERROR_CLASS_ALREADY_EXISTS) return nullptr;
        ::HWND hwnd = ::CreateWindowExW(0, kWindowClass, L"", 0, 0, 0, 0, 0, win32::MessageOnly(), nullptr,
                                        ::GetModuleHandleW(nullptr), nullptr);
        // Stores this so that the static WindowProc can find the notifier whose callback it calls.
        if (hwnd) ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        return hwnd;
    }

    // The watching connection's notices go to the same callback as the USB notices, on this
    // thread.
    void OnWatch() {
        if (m_watch) m_watch->Take(m_callback);
    }

    void Loop() {
        // The virtual mouse's notices first: they need nothing of the
        // system's device notices, which may take a moment to set up.
        WSAEVENT watchEvent = ::WSACreateEvent();
        // Connects only while not connected. After a connect, the socket's read and close events
        // set watchEvent.
        const auto connectWatch = [&] {
            if (m_watch && !m_watch->Connected() && m_watch->Connect(kWatchTimeoutMs))
                ::WSAEventSelect(m_watch->Get(), watchEvent, FD_READ | FD_CLOSE);
        };
        connectWatch();
        ::HWND hwnd = CreateNoticeWindow();
        HDEVNOTIFY notify = nullptr;
        if (hwnd) {
            DEV_BROADCAST_DEVICEINTERFACE_W filter{};
            filter.dbcc_size = sizeof(filter);
            filter.dbcc_devicetype = DBT_DEVTYP_DEVICEINTERFACE;
            filter.dbcc_classguid = kUsbDeviceInterface;
            notify = ::RegisterDeviceNotificationW(hwnd, &filter, DEVICE_NOTIFY_WINDOW_HANDLE);
        }
        if (!notify) LogPrint("DeviceNotifier: device notices unavailable (error %lu)", ::GetLastError());
        for (;;) {
            // Each turn of the loop retries a lost or never-made connection.
            connectWatch();
            HANDLE handles[2] = {m_stop.Get(), watchEvent};
            const bool watching = m_watch && m_watch->Connected();
            // With no connection, only the stop event is waited on, so the unselected watchEvent
            // is left out.
            const DWORD count = watching ? 2 : 1;
            // While the virtual mouse is away, look for it again every second.
            const DWORD rc = ::MsgWaitForMultipleObjects(count, handles, FALSE,
                                                         watching || !m_watch ? INFINITE : kWatchTimeoutMs, QS_ALLINPUT);
            // Only the stop event or a failed wait ends the loop. Timeouts and messages fall
            // through to the reconnect and the message pump.
            if (rc == WAIT_OBJECT_0 || rc == WAIT_FAILED) break;
            // With one handle, WAIT_OBJECT_0 + 1 means messages arrived rather than watchEvent,
            // hence the count check.
            if (rc == WAIT_OBJECT_0 + 1 && count == 2) {
                ::WSAResetEvent(watchEvent); // reading raises it again while bytes wait
                OnWatch();
            }
            // Every queued message is drained, so the device notices reach WindowProc.
            MSG msg;
            while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageW(&msg);
        }
        // Cleanup runs on the thread that created the window, as DestroyWindow requires.
        if (m_watch) m_watch->Close();
        ::WSACloseEvent(watchEvent);
        if (notify) ::UnregisterDeviceNotification(notify);
        if (hwnd) ::DestroyWindow(hwnd);
    }

    // Called only from the notifier thread, by WindowProc and by the watching connection.
    Callback m_callback;
    win32::Handle m_stop;
    std::unique_ptr<NoticeSource> m_watch; // may be null
    std::thread m_thread;
};

} // namespace

std::unique_ptr<DeviceNotifier> CreateDeviceNotifier(std::unique_ptr<NoticeSource> second) {
    return std::make_unique<WindowsDeviceNotifier>(std::move(second));
}

} // namespace vorla
