/*
 * Keeps the hidraw nodes seen, by sysname, and groups them by the sysfs folder of the USB device
 * they lie under. This gives one arrival notice when a device's first node appears and one removal
 * notice when its last node goes. Read builds each node's name from the HID_ID in its uevent file
 * and finds its group by walking up the resolved device path. Scan fills the map without notices,
 * and Added and Removed then keep it current.
 */
#include "platform/linux/HidrawGroups.h"

#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <limits.h>
#include <sys/stat.h>

namespace vorla {

namespace {

bool IsFile(const std::string& path) {
    struct stat st{};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// "USB#VID_%04X&PID_%04X#<devnode>" from the HID device's HID_ID; empty when
// it has none.
std::string NameFromUevent(const std::string& ueventPath, const std::string& devnode) {
    std::ifstream in(ueventPath);
    std::string line;
    while (std::getline(in, line)) {
        unsigned bus = 0, vid = 0, pid = 0;
        if (line.rfind("HID_ID=", 0) != 0 || std::sscanf(line.c_str() + 7, "%x:%x:%x", &bus, &vid, &pid) != 3)
            continue;
        char buf[64];
        // Traced: "HID_ID=0003:00003C5E:00002E41" gives vid 0x3C5E and pid 0x2E41, masked to 16
        // bits, so the name becomes "USB#VID_3C5E&PID_2E41#" followed by the devnode.
        std::snprintf(buf, sizeof(buf), "USB#VID_%04X&PID_%04X#", vid & 0xFFFF, pid & 0xFFFF);
        return buf + devnode;
    }
    return {};
}

} // namespace

HidrawGroups::HidrawGroups(std::string sysfsRoot) : m_root(std::move(sysfsRoot)) {}

bool HidrawGroups::Read(const std::string& sysname, const std::string& devnode, Node& node) const {
    const std::string device = m_root + "/class/hidraw/" + sysname + "/device";
    node.name = NameFromUevent(device + "/uevent", devnode);
    if (node.name.empty()) return false;
    node.group = sysname;
    char real[PATH_MAX];
    char rootReal[PATH_MAX];
    // When either path cannot be resolved, the node keeps itself as its group and still counts as
    // read.
    if (!::realpath(device.c_str(), real) || !::realpath(m_root.c_str(), rootReal)) return true;
    // Up from the HID device to the USB device, never above the tree.
    std::string dir = real;
    const std::string top = rootReal;
    // The loop runs only while `dir` is strictly longer than the root and starts with it. Traced
    // with the root "/sys": from ".../usb1/1-2/1-2:1.0/0003:3C5E:2E41.0001", erasing at the last
    // slash climbs one level at a time until a folder with a busnum file is found.
    while (dir.size() > top.size() && dir.compare(0, top.size(), top) == 0) {
        if (IsFile(dir + "/busnum")) {
            node.group = dir;
            break;
        }
        dir.erase(dir.rfind('/'));
    }
    return true;
}

int HidrawGroups::Members(const std::string& group) const {
    int n = 0;
    for (const auto& [sysname, node] : m_nodes) n += node.group == group;
    return n;
}

void HidrawGroups::Scan() {
    DIR* d = ::opendir((m_root + "/class/hidraw").c_str());
    if (!d) return;
    while (const dirent* e = ::readdir(d)) {
        const std::string sysname = e->d_name;
        // Skips "." and ".." along with any other name not starting with "hidraw"; the devnode is
        // assumed to be /dev/ plus the sysname.
        if (sysname.rfind("hidraw", 0) != 0) continue;
        Node node;
        if (Read(sysname, "/dev/" + sysname, node)) m_nodes[sysname] = node;
    }
    ::closedir(d);
}

std::optional<DeviceChange> HidrawGroups::Added(const std::string& sysname, const std::string& devnode) {
    Node node;
    if (!Read(sysname, devnode, node)) return std::nullopt;
    // Because the node's own earlier entry is dropped before counting, a node listed alone and
    // added again yields the arrival notice again.
    m_nodes.erase(sysname); // a node seen again counts once
    const bool first = Members(node.group) == 0;
    m_nodes[sysname] = node;
    if (!first) return std::nullopt;
    return DeviceChange{true, node.name};
}

std::optional<DeviceChange> HidrawGroups::Removed(const std::string& sysname) {
    const auto it = m_nodes.find(sysname);
    if (it == m_nodes.end()) return std::nullopt;
    const Node node = it->second;
    m_nodes.erase(it);
    // Other nodes of the same group remain, so the device is still present and no notice is given.
    if (Members(node.group) != 0) return std::nullopt;
    return DeviceChange{false, node.name};
}

} // namespace vorla
