/*
 * Reads input reports with one overlapped ReadFile at a time: Read starts a read, then polls it
 * without blocking while m_pending is set, and copies the finished report out.
 */
#include "hidlib/WindowsOverlappedReader.h"

#include <algorithm>
#include <cstring>

namespace quorvel {

namespace {

// A device that went away reads as ENODEV, as on Linux.
int Failed(DWORD error) {
    // Disconnect-like errors all become ENODEV; any other code goes through win32::ErrnoOf.
    errno = error == ERROR_DEVICE_NOT_CONNECTED || error == ERROR_OPERATION_ABORTED || error == ERROR_GEN_FAILURE ||
                    error == ERROR_BROKEN_PIPE
                ? ENODEV
                : win32::ErrnoOf(error);
    return -1;
}

} // namespace

// The report buffer gets at least one byte, so an inputLength of 0 still gives ReadFile a buffer.
OverlappedReader::OverlappedReader(HANDLE device, size_t reportLength)
    : m_device(device), m_event(::CreateEventW(nullptr, TRUE, FALSE, nullptr)),
      m_report(std::max<size_t>(reportLength, 1)) {
    m_overlapped.hEvent = m_event.Get();
}

OverlappedReader::~OverlappedReader() {
    if (!m_pending) return;
    ::CancelIoEx(m_device, &m_overlapped);
    DWORD got = 0;
    ::GetOverlappedResult(m_device, &m_overlapped, &got, TRUE);
}

int OverlappedReader::Read(uint8_t* buffer, size_t length) {
    DWORD got = 0;
    // The event is reset before each new read, so a signal left from the last read does not look
    // like a new report.
    if (!m_pending) {
        ::ResetEvent(m_event.Get());
        if (::ReadFile(m_device, m_report.data(), DWORD(m_report.size()), &got, &m_overlapped))
            return Copy(buffer, length, got); // there at once
        if (::GetLastError() != ERROR_IO_PENDING) return Failed(::GetLastError());
        m_pending = true;
    }
    if (!::GetOverlappedResult(m_device, &m_overlapped, &got, FALSE)) {
        const DWORD error = ::GetLastError();
        // m_pending stays set, so the next call polls this same read rather than starting another.
        if (error == ERROR_IO_INCOMPLETE) return 0;
        m_pending = false;
        return Failed(error);
    }
    m_pending = false;
    return Copy(buffer, length, got);
}

int OverlappedReader::Copy(uint8_t* buffer, size_t length, DWORD got) const {
    // A longer report is cut: 65 bytes into a 64-byte buffer copies 64.
    const size_t n = std::min(length, size_t(got));
    std::memcpy(buffer, m_report.data(), n);
    return int(n);
}

} // namespace quorvel
