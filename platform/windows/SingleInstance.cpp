// Single instance on Windows: the lock is a named mutex of the user's
// session ("Local\"); a published window is a hidden message-only window of
// its own class with the caption as its title, served by a thread of its
// own. A second start finds it with FindWindowEx and hands it the message as
// WM_COPYDATA (id, wParam, lParam), which the window posts to its target.
// Message-only windows are seen only within the user's own desktop.
#include "platform/SingleInstance.h"

#include "platform/windows/Win32.h"

#include <cstring>
#include <future>
#include <thread>

namespace vorla {

namespace {

constexpr wchar_t kWindowClass[] = L"VorlaInstanceWindow";
constexpr ULONG_PTR kCopyDataMagic = 0x314D5756; // "VWM1"
constexpr UINT kReplyTimeoutMs = 1000;

// What WM_COPYDATA carries: the message to post, little-endian.
struct PostedMessage {
    uint32_t id;
    uint64_t wParam;
    uint64_t lParam;
} __attribute__((packed));
static_assert(sizeof(PostedMessage) == 20, "id, wParam, lParam");

// Any text as an object name: '\' (which would name a namespace) and '%'
// become %5C and %25.
std::wstring ObjectName(const std::string& text) {
    std::wstring out;
    for (wchar_t c : win32::Wide(text)) {
        if (c == L'\\') out += L"%5C";
        else if (c == L'%') out += L"%25";
        else out += c;
    }
    return out;
}

LRESULT CALLBACK WindowProc(::HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_COPYDATA) {
        const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
        if (!data || data->dwData != kCopyDataMagic || data->cbData != sizeof(PostedMessage) || !data->lpData)
            return FALSE;
        PostedMessage m;
        std::memcpy(&m, data->lpData, sizeof(m));
        auto target = reinterpret_cast<vorla::HWND>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA));
        PostMessage(target, m.id, vorla::WPARAM(m.wParam), vorla::LPARAM(m.lParam));
        return TRUE;
    }
    if (msg == WM_CLOSE) {
        ::DestroyWindow(hwnd);
        return 0;
    }
    if (msg == WM_DESTROY) {
        ::PostQuitMessage(0);
        return 0;
    }
    return ::DefWindowProcW(hwnd, msg, wParam, lParam);
}

bool RegisterClassOnce() {
    static const bool registered = [] {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof(wc);
        wc.lpfnWndProc = WindowProc;
        wc.hInstance = ::GetModuleHandleW(nullptr);
        wc.lpszClassName = kWindowClass;
        return ::RegisterClassExW(&wc) != 0 || ::GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
    }();
    return registered;
}

::HWND FindPublished(const std::string& caption) {
    return ::FindWindowExW(win32::MessageOnly(), nullptr, kWindowClass, win32::Wide(caption).c_str());
}

uint32_t HandleValue(::HWND hwnd) { return uint32_t(reinterpret_cast<uintptr_t>(hwnd)); }

} // namespace

// ---------------------------------------------------------------------------
// SingleInstanceLock

struct SingleInstanceLock::Impl {
    win32::Handle mutex;
};

SingleInstanceLock::SingleInstanceLock() : m_impl(new Impl) {}
SingleInstanceLock::~SingleInstanceLock() { Close(); }

SingleInstanceLock::Result SingleInstanceLock::Create(const std::string& name) {
    Close();
    const std::wstring object = L"Local\\vorla-lock-" + ObjectName(name);
    win32::Handle mutex(::CreateMutexW(nullptr, FALSE, object.c_str()));
    if (!mutex) return Result::Failed;
    if (::GetLastError() == ERROR_ALREADY_EXISTS) return Result::AlreadyExists;
    m_impl->mutex = std::move(mutex);
    return Result::Created;
}

bool SingleInstanceLock::IsHeld() const { return bool(m_impl->mutex); }

void SingleInstanceLock::Close() { m_impl->mutex.Reset(); }

// ---------------------------------------------------------------------------
// InstanceWindow

struct InstanceWindow::Impl {
    std::thread thread;
    ::HWND hwnd = nullptr;
};

InstanceWindow::InstanceWindow() : m_impl(new Impl) {}
InstanceWindow::~InstanceWindow() { Withdraw(); }

bool InstanceWindow::Publish(const std::string& caption, HWND target) {
    Withdraw();
    if (!RegisterClassOnce() || FindPublished(caption)) return false;
    std::promise<::HWND> created;
    std::future<::HWND> result = created.get_future();
    m_impl->thread = std::thread([&created, caption, target] {
        // The window belongs to this thread, which serves its messages.
        ::HWND hwnd = ::CreateWindowExW(0, kWindowClass, win32::Wide(caption).c_str(), 0, 0, 0, 0, 0, win32::MessageOnly(),
                                        nullptr, ::GetModuleHandleW(nullptr), nullptr);
        if (hwnd) ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(target));
        created.set_value(hwnd);
        if (!hwnd) return;
        MSG msg;
        while (::GetMessageW(&msg, nullptr, 0, 0) > 0) ::DispatchMessageW(&msg);
    });
    m_impl->hwnd = result.get();
    if (!m_impl->hwnd) {
        m_impl->thread.join();
        return false;
    }
    return true;
}

void InstanceWindow::Withdraw() {
    if (m_impl->hwnd) ::PostMessageW(m_impl->hwnd, WM_CLOSE, 0, 0);
    if (m_impl->thread.joinable()) m_impl->thread.join();
    m_impl->hwnd = nullptr;
}

uint32_t InstanceWindow::Handle() const { return HandleValue(m_impl->hwnd); }

// ---------------------------------------------------------------------------

uint32_t FindWindowAndPost(const std::string& caption, UINT id, WPARAM wParam, LPARAM lParam) {
    const ::HWND hwnd = FindPublished(caption);
    if (!hwnd) return 0;
    PostedMessage m{id, uint64_t(wParam), uint64_t(lParam)};
    COPYDATASTRUCT data{kCopyDataMagic, sizeof(m), &m};
    DWORD_PTR answer = 0;
    if (!::SendMessageTimeoutW(hwnd, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data), SMTO_ABORTIFHUNG,
                               kReplyTimeoutMs, &answer) ||
        answer != TRUE)
        return 0;
    return HandleValue(hwnd);
}

} // namespace vorla
