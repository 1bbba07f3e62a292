// The lock is LockFileEx on the lock file's first byte: it belongs to the
// open handle, so a process that ends, however it ends, lets go of it.
#include "platform/FileLock.h"

#include "platform/windows/Win32.h"

#include <cerrno>
#include <chrono>
#include <thread>

namespace vorla {

namespace {

// Interval between lock attempts while another holder keeps the byte.
constexpr int kPollMs = 10;

class WindowsFileLock : public FileLock {
public:
    // Holds the locked handle; the lock lasts until this object is destroyed.
    explicit WindowsFileLock(win32::Handle file) : m_file(std::move(file)) {}
    // Unlocks the same range that was locked: one byte at offset zero, as given by the zeroed
    // OVERLAPPED.
    ~WindowsFileLock() override {
        OVERLAPPED at{};
        ::UnlockFileEx(m_file.Get(), 0, 1, 0, &at);
    }

private:
    win32::Handle m_file;
};

} // namespace

// OPEN_ALWAYS creates a missing lock file. Full sharing lets other processes open the file and try
// for the lock themselves.
std::unique_ptr<FileLock> AcquireFileLock(const std::string& path, int waitMs, int& error) {
    error = 0;
    win32::Handle file(::CreateFileW(win32::WidePath(path).c_str(), GENERIC_READ | GENERIC_WRITE,
                                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                                     FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) {
        error = win32::LastErrno();
        return nullptr;
    }
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    for (;;) {
        OVERLAPPED at{};
        // Failing immediately lets this loop poll every kPollMs until waitMs runs out, instead of
        // blocking with no limit.
        if (::LockFileEx(file.Get(), LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at))
            return std::make_unique<WindowsFileLock>(std::move(file));
        const DWORD err = ::GetLastError();
        // Only a held lock (or pending I/O) is waited out; any other error ends the attempt.
        if (err != ERROR_LOCK_VIOLATION && err != ERROR_IO_PENDING) {
            error = win32::ErrnoOf(err);
            return nullptr;
        }
        // With waitMs 0, one attempt is made and then ETIMEDOUT is reported.
        if (std::chrono::steady_clock::now() >= end) {
            error = ETIMEDOUT;
            return nullptr;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
    }
}

} // namespace vorla
