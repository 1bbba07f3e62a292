// The program in front on Windows: the foreground event hook
// (EVENT_SYSTEM_FOREGROUND, out of context) tells each change on a thread of
// its own, which sleeps in GetMessage between them. The window's process
// gives the image path (QueryFullProcessImageNameW), its class name the class.
#include "platform/FocusWatcher.h"
#include "platform/windows/Win32.h"

#include <atomic>
#include <thread>

namespace vorla {

namespace {

class WindowsFocusWatcher;
// The hook's callback has no context of its own: the one watcher that runs.
std::atomic<WindowsFocusWatcher*> g_watcher{nullptr};

class WindowsFocusWatcher : public FocusWatcher {
public:
    ~WindowsFocusWatcher() override {
        if (m_thread.joinable()) {
            PostThreadMessageW(m_threadId, WM_QUIT, 0, 0);
            m_thread.join();
        }
        WindowsFocusWatcher* self = this;
        g_watcher.compare_exchange_strong(self, nullptr);
    }

    const char* Name() const override { return "Windows (foreground event hook)"; }

    bool Start(Changed changed, std::string& why) override {
        WindowsFocusWatcher* none = nullptr;
        if (!g_watcher.compare_exchange_strong(none, this)) {
            why = "another watcher of the program in front runs in this process";
            return false;
        }
        m_changed = std::move(changed);
        std::atomic<int> started{0};
        m_thread = std::thread([this, &started] {
            MSG msg;
            PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE); // the thread's queue exists now
            m_threadId = GetCurrentThreadId();
            HWINEVENTHOOK hook = SetWinEventHook(EVENT_SYSTEM_FOREGROUND, EVENT_SYSTEM_FOREGROUND, nullptr, OnEvent, 0,
                                                 0, WINEVENT_OUTOFCONTEXT | WINEVENT_SKIPOWNPROCESS);
            started = hook ? 1 : -1;
            if (!hook) return;
            Report(GetForegroundWindow());
            while (GetMessageW(&msg, nullptr, 0, 0) > 0) DispatchMessageW(&msg);
            UnhookWinEvent(hook);
        });
        while (started == 0) Sleep(1);
        if (started < 0) {
            m_thread.join();
            why = "Windows refused the foreground event hook";
            return false;
        }
        return true;
    }

private:
    static void CALLBACK OnEvent(HWINEVENTHOOK, DWORD, HWND window, LONG, LONG, DWORD, DWORD) {
        if (WindowsFocusWatcher* w = g_watcher.load()) w->Report(window);
    }

    void Report(HWND window) {
        FocusedProgram p;
        if (window) {
            DWORD pid = 0;
            GetWindowThreadProcessId(window, &pid);
            p.pid = pid;
            if (HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid)) {
                wchar_t path[32768];
                DWORD size = DWORD(sizeof path / sizeof path[0]);
                if (QueryFullProcessImageNameW(process, 0, path, &size)) p.path = win32::Narrow(path, int(size));
                CloseHandle(process);
            }
            wchar_t cls[256];
            const int n = GetClassNameW(window, cls, 256);
            if (n > 0) p.appClass = win32::Narrow(cls, n);
        }
        if (m_reported && p == m_last) return;
        m_reported = true;
        m_last = p;
        m_changed(p);
    }

    Changed m_changed;
    FocusedProgram m_last;
    bool m_reported = false;
    DWORD m_threadId = 0;
    std::thread m_thread;
};

} // namespace

std::unique_ptr<FocusWatcher> CreateFocusWatcher(std::string&) { return std::make_unique<WindowsFocusWatcher>(); }

} // namespace vorla
