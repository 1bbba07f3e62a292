// Device notices on Linux: a udev monitor of the hidraw subsystem, and the
// virtual mouse's plug and unplug notices on its socket.
#include "platform/DeviceNotifier.h"

#include "app/Log.h"
#include "vmouse/Watch.h"

#include <cstdio>
#include <libudev.h>
#include <map>
#include <poll.h>
#include <sys/eventfd.h>
#include <thread>
#include <unistd.h>

namespace vorla {

namespace {

// "USB#VID_%04X&PID_%04X#<node>" from the HID parent's HID_ID; empty when
// the node is not a HID device with ids.
std::string NameOf(udev_device* dev) {
    const char* node = udev_device_get_devnode(dev);
    udev_device* hid = udev_device_get_parent_with_subsystem_devtype(dev, "hid", nullptr);
    const char* id = hid ? udev_device_get_property_value(hid, "HID_ID") : nullptr;
    unsigned bus = 0, vid = 0, pid = 0;
    if (!node || !id || std::sscanf(id, "%x:%x:%x", &bus, &vid, &pid) != 3) return {};
    char buf[64];
    std::snprintf(buf, sizeof(buf), "USB#VID_%04X&PID_%04X#", vid & 0xFFFF, pid & 0xFFFF);
    return buf + std::string(node);
}

class LinuxDeviceNotifier : public DeviceNotifier {
public:
    ~LinuxDeviceNotifier() override { Stop(); }

    bool Start(Callback callback) override {
        Stop();
        m_callback = std::move(callback);
        m_stop = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
        if (m_stop < 0) return false;
        m_udev = udev_new();
        if (m_udev) {
            m_monitor = udev_monitor_new_from_netlink(m_udev, "udev");
            if (m_monitor && udev_monitor_filter_add_match_subsystem_devtype(m_monitor, "hidraw", nullptr) == 0 &&
                udev_monitor_enable_receiving(m_monitor) == 0) {
                Remember();
            } else {
                LogPrint("DeviceNotifier: udev monitor unavailable");
                if (m_monitor) udev_monitor_unref(m_monitor);
                m_monitor = nullptr;
            }
        }
        m_watch = std::make_unique<vmouse::WatchConnection>(vmouse::DefaultAddress());
        m_thread = std::thread([this] { Loop(); });
        return true;
    }

    void Stop() override {
        if (m_thread.joinable()) {
            const uint64_t one = 1;
            if (::write(m_stop, &one, sizeof(one)) < 0) LogPrint("DeviceNotifier: stop signal failed");
            m_thread.join();
        }
        m_watch.reset();
        if (m_monitor) udev_monitor_unref(m_monitor);
        m_monitor = nullptr;
        if (m_udev) udev_unref(m_udev);
        m_udev = nullptr;
        if (m_stop >= 0) ::close(m_stop);
        m_stop = -1;
        m_names.clear();
    }

private:
    // Names of the nodes present now, so that a removal (whose parent is
    // already gone) can be named.
    void Remember() {
        udev_enumerate* e = udev_enumerate_new(m_udev);
        if (!e) return;
        udev_enumerate_add_match_subsystem(e, "hidraw");
        udev_enumerate_scan_devices(e);
        udev_list_entry* entry;
        udev_list_entry_foreach(entry, udev_enumerate_get_list_entry(e)) {
            udev_device* dev = udev_device_new_from_syspath(m_udev, udev_list_entry_get_name(entry));
            if (!dev) continue;
            const std::string name = NameOf(dev);
            if (const char* node = udev_device_get_devnode(dev); node && !name.empty()) m_names[node] = name;
            udev_device_unref(dev);
        }
        udev_enumerate_unref(e);
    }

    void OnUdev() {
        udev_device* dev = udev_monitor_receive_device(m_monitor);
        if (!dev) return;
        const char* action = udev_device_get_action(dev);
        const char* node = udev_device_get_devnode(dev);
        if (action && node) {
            const std::string a = action;
            if (a == "add") {
                const std::string name = NameOf(dev);
                if (!name.empty()) {
                    m_names[node] = name;
                    m_callback(DeviceChange{true, name});
                }
            } else if (a == "remove") {
                auto it = m_names.find(node);
                const std::string name = it != m_names.end() ? it->second : NameOf(dev);
                if (it != m_names.end()) m_names.erase(it);
                if (!name.empty()) m_callback(DeviceChange{false, name});
            }
        }
        udev_device_unref(dev);
    }

    // The virtual mouse: a watching connection, made again while it is away.
    // A virtual mouse that does not answer holds this thread (and Stop) for
    // at most a second per try.
    void OnWatch() {
        m_watch->Take([this](bool arrival, std::string name) { m_callback(DeviceChange{arrival, std::move(name)}); });
    }

    void Loop() {
        for (;;) {
            constexpr int kWatchTimeoutMs = 1000;
            m_watch->Connect(kWatchTimeoutMs);
            pollfd fds[3] = {{m_stop, POLLIN, 0}, {-1, POLLIN, 0}, {-1, POLLIN, 0}};
            if (m_monitor) fds[1].fd = udev_monitor_get_fd(m_monitor);
            fds[2].fd = m_watch->Get();
            // While the virtual mouse is away, look for it again every second.
            const int rc = ::poll(fds, 3, m_watch->Connected() ? -1 : kWatchTimeoutMs);
            if (rc < 0 && errno != EINTR) break;
            if (fds[0].revents) break;
            if (fds[1].revents & POLLIN) OnUdev();
            if (fds[2].revents) OnWatch();
        }
    }

    Callback m_callback;
    udev* m_udev = nullptr;
    udev_monitor* m_monitor = nullptr;
    int m_stop = -1;
    std::unique_ptr<vmouse::WatchConnection> m_watch;
    std::map<std::string, std::string> m_names; // node -> name
    std::thread m_thread;
};

} // namespace

std::unique_ptr<DeviceNotifier> CreateDeviceNotifier() { return std::make_unique<LinuxDeviceNotifier>(); }

} // namespace vorla
