// Arrival and removal of devices: HID nodes coming and going, and the
// virtual mouse being plugged in and out. Each notice carries a device name
// that contains "USB#VID_xxxx&PID_xxxx" (hex digits), which the main window
// compares without regard to case.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace vorla {

struct DeviceChange {
    bool arrival = false; // false: removal
    std::string name;     // "USB#VID_3C5E&PID_2E41#/dev/hidraw3"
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

std::unique_ptr<DeviceNotifier> CreateDeviceNotifier();

} // namespace vorla
