// Input reports on Windows: one overlapped ReadFile at a time on a device
// opened with FILE_FLAG_OVERLAPPED. Its event is what a caller waits on;
// Read() takes the report once the read is done and starts none itself
// until asked again. The destructor cancels a pending read and waits for it
// to end, so the buffer and the event outlive it.
#pragma once

#include "platform/windows/Win32.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace quorvel {

class OverlappedReader {
public:
    // `device` must outlive the reader; `reportLength` with the id byte.
    OverlappedReader(HANDLE device, size_t reportLength);
    ~OverlappedReader();
    OverlappedReader(const OverlappedReader&) = delete;
    OverlappedReader& operator=(const OverlappedReader&) = delete;

    // Raised when a started read is done (manual reset).
    HANDLE Event() const { return m_event.Get(); }

    // One report into `buffer`: its length, 0 when the read is still pending
    // (wait on Event(); a read is started when none is), -1 on failure with
    // errno set (a device that went away: ENODEV).
    int Read(uint8_t* buffer, size_t length);

private:
    int Copy(uint8_t* buffer, size_t length, DWORD got) const;

    HANDLE m_device;
    win32::Handle m_event;
    OVERLAPPED m_overlapped{};
    std::vector<uint8_t> m_report;
    bool m_pending = false;
};

} // namespace quorvel
