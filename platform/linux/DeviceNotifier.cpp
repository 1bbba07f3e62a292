// Device notices on Linux: a udev monitor of the hidraw subsystem (one
// notice per USB device, HidrawGroups), and the virtual mouse's plug and
// unplug notices on its socket.
#include "platform/DeviceNotifier.h"

#include "base/LogSink.h"
#include "platform/linux/HidrawGroups.h"

#include <libudev.h>
#include <optional>
#include <poll.h>
#include <sys/eventfd.h>
#include <thread>
#include <unistd.h>

namespace vorla {

namespace {

class LinuxDeviceNotifier : public DeviceNotifier {
public:
    explicit LinuxDeviceNotifier(std::unique_ptr<NoticeSource> second) : m_watch(std::move(second)) {}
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
                m_groups.Scan();
            } else {
                LogPrint("DeviceNotifier: udev monitor unavailable");
                if (m_monitor) udev_monitor_unref(m_monitor);
                m_monitor = nullptr;
            }
        }
        m_thread = std::thread([this] { Loop(); });
        return true;
    }

    void Stop() override {
        if (m_thread.joinable()) {
            const uint64_t one = 1;
            if (::write(m_stop, &one, sizeof(one)) < 0) LogPrint("DeviceNotifier: stop signal failed");
            m_thread.join();
        }
        if (m_watch) m_watch->Close();
        if (m_monitor) udev_monitor_unref(m_monitor);
        m_monitor = nullptr;
        if (m_udev) udev_unref(m_udev);
        m_udev = nullptr;
        if (m_stop >= 0) ::close(m_stop);
        m_stop = -1;
        m_groups.Clear();
    }

private:
    // One notice per USB device, however many hidraw nodes it has.
    void OnUdev() {
        udev_device* dev = udev_monitor_receive_device(m_monitor);
        if (!dev) return;
        const char* action = udev_device_get_action(dev);
        const char* node = udev_device_get_devnode(dev);
        const char* sysname = udev_device_get_sysname(dev);
        if (action && node && sysname) {
            const std::string a = action;
            std::optional<DeviceChange> notice;
            if (a == "add") notice = m_groups.Added(sysname, node);
            else if (a == "remove") notice = m_groups.Removed(sysname);
            if (notice) m_callback(*notice);
        }
        udev_device_unref(dev);
    }

    // The virtual mouse: a watching connection, made again while it is away.
    // A virtual mouse that does not answer holds this thread (and Stop) for
    // at most a second per try.
    void OnWatch() {
        if (m_watch) m_watch->Take(m_callback);
    }

    void Loop() {
        for (;;) {
            constexpr int kWatchTimeoutMs = 1000;
            const bool watching = m_watch && m_watch->Connect(kWatchTimeoutMs);
            pollfd fds[3] = {{m_stop, POLLIN, 0}, {-1, POLLIN, 0}, {-1, POLLIN, 0}};
            if (m_monitor) fds[1].fd = udev_monitor_get_fd(m_monitor);
            if (watching) fds[2].fd = m_watch->Get();
            // While the virtual mouse is away, look for it again every second.
            const int rc = ::poll(fds, 3, watching || !m_watch ? -1 : kWatchTimeoutMs);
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
    std::unique_ptr<NoticeSource> m_watch; // may be null
    HidrawGroups m_groups{"/sys"};
    std::thread m_thread;
};

} // namespace

std::unique_ptr<DeviceNotifier> CreateDeviceNotifier(std::unique_ptr<NoticeSource> second) {
    return std::make_unique<LinuxDeviceNotifier>(std::move(second));
}

} // namespace vorla
