// Arrival and removal of devices: HID nodes coming and going, and the
// virtual mouse being plugged in and out. Each notice carries a device name
// that contains "USB#VID_xxxx&PID_xxxx" (hex digits), which the main window
// compares without regard to case.
#pragma once

#include "platform/Socket.h"

#include <functional>
#include <memory>
#include <string>

namespace vorla {

struct DeviceChange {
    bool arrival = false; // false: removal
    std::string name;     // "USB#VID_3C5E&PID_2E41#/dev/hidraw3"
};

// Notices of a second kind that the notifier waits for beside the system's,
// on a socket: the virtual mouse's plugs and unplugs. The caller hands it in
// (vmouse/Watch.h), as this layer knows no virtual mouse.
class NoticeSource {
public:
    virtual ~NoticeSource() = default;
    // Connects unless connected; holds the notifier's thread for at most
    // `timeoutMs`. While it is not connected, the notifier tries again every
    // second.
    virtual bool Connect(int timeoutMs) = 0;
    virtual bool Connected() const = 0;
    // The socket to wait on while connected.
    virtual Socket Get() const = 0;
    // Hands every notice that waits to `notice`. When the other side has
    // gone, closes the connection and returns false.
    virtual bool Take(const std::function<void(const DeviceChange&)>& notice) = 0;
    virtual void Close() = 0;
};

class DeviceNotifier {
public:
    using Callback = std::function<void(const DeviceChange&)>;
    virtual ~DeviceNotifier() = default;

    // Starts watching; `callback` runs on the notifier's own thread (post
    // from there to a window). False when nothing can be watched.
    virtual bool Start(Callback callback) = 0;
    // Stops and joins the thread; no callback runs after it returns.
    virtual void Stop() = 0;
};

// The system's device notices, and those of `second` (may be null).
std::unique_ptr<DeviceNotifier> CreateDeviceNotifier(std::unique_ptr<NoticeSource> second);

} // namespace vorla
