// Waiting on Windows: a signal is a manual-reset event, and the descriptors
// are kernel handles that WaitForMultipleObjects waits on (an overlapped
// read's event, a socket's event).
#include "platform/Wait.h"

#include "platform/windows/Win32.h"

#include <vector>

namespace vorla {

WaitSignal::WaitSignal() : m_fd(win32::DescriptorOf(::CreateEventW(nullptr, TRUE, FALSE, nullptr))) {
    if (m_fd == 0) m_fd = -1;
}

WaitSignal::~WaitSignal() {
    if (m_fd >= 0) ::CloseHandle(win32::HandleOf(m_fd));
}

void WaitSignal::Raise() { ::SetEvent(win32::HandleOf(m_fd)); }

void WaitSignal::Clear() { ::ResetEvent(win32::HandleOf(m_fd)); }

bool WaitSignal::IsRaised() const { return ::WaitForSingleObject(win32::HandleOf(m_fd), 0) == WAIT_OBJECT_0; }

int WaitReadable(const int* descriptors, int count, int timeoutMs) {
    std::vector<HANDLE> handles;
    std::vector<int> index;
    for (int i = 0; i < count; ++i) {
        if (descriptors[i] < 0) continue;
        handles.push_back(win32::HandleOf(descriptors[i]));
        index.push_back(i);
    }
    if (handles.size() > MAXIMUM_WAIT_OBJECTS) return -2;
    const DWORD wait = timeoutMs < 0 ? INFINITE : DWORD(timeoutMs);
    if (handles.empty()) {
        ::Sleep(wait == INFINITE ? 0 : wait);
        return -1;
    }
    const DWORD rc = ::WaitForMultipleObjects(DWORD(handles.size()), handles.data(), FALSE, wait);
    if (rc == WAIT_TIMEOUT) return -1;
    if (rc >= WAIT_OBJECT_0 && rc < WAIT_OBJECT_0 + handles.size()) return index[rc - WAIT_OBJECT_0];
    if (rc >= WAIT_ABANDONED_0 && rc < WAIT_ABANDONED_0 + handles.size()) return index[rc - WAIT_ABANDONED_0];
    return -2;
}

// The HID access library reports its failures in errno on every platform.
int LastSystemError() { return errno; }

bool IsTimeoutError(int error) { return error == ETIMEDOUT; }

} // namespace vorla
