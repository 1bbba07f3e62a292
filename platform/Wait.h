// Waiting on several things at once: a device descriptor (from the HID
// access library) and signals that other threads raise. The stand-in for
// waiting on a set of events.
#pragma once

namespace vorla {

// A signal that stays raised until cleared; its descriptor becomes readable
// while it is raised. Thread-safe.
class WaitSignal {
public:
    WaitSignal();
    ~WaitSignal();
    WaitSignal(const WaitSignal&) = delete;
    WaitSignal& operator=(const WaitSignal&) = delete;

    void Raise();
    void Clear();
    bool IsRaised() const;
    int Descriptor() const { return m_fd; }

private:
    int m_fd;
};

// Waits until one of `descriptors` is readable or hung up, or `timeoutMs`
// passes (-1: no time-out). Returns the index of the first ready one, -1 on
// time-out, -2 on failure (a negative descriptor is skipped).
int WaitReadable(const int* descriptors, int count, int timeoutMs);

// The calling thread's last system error (errno).
int LastSystemError();

// Whether a system error says that the other side did not answer in time.
bool IsTimeoutError(int error);

} // namespace vorla
