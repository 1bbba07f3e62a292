// The hidraw nodes of one USB device belong together: a mouse with several
// HID interfaces has a node for each, and it arrives and leaves as a whole.
// The groups come from sysfs: a node's HID device (class/hidraw/NODE/device)
// lies below its USB interface, which lies below the USB device (the folder
// with `busnum`); a node without a USB device is a group of its own.
#pragma once

#include "platform/DeviceNotifier.h"

#include <map>
#include <optional>
#include <string>

namespace vorla {

class HidrawGroups {
public:
    // `sysfsRoot`: "/sys", or a tree laid out the same way.
    explicit HidrawGroups(std::string sysfsRoot);

    // Takes every node present now, without notices.
    void Scan();
    // Node `sysname` ("hidraw3") appeared at `devnode`: the arrival notice
    // when it is the first node of its device; nothing for later nodes and
    // for nodes that are no HID devices with ids.
    std::optional<DeviceChange> Added(const std::string& sysname, const std::string& devnode);
    // Node `sysname` went away: the removal notice when it was the last node
    // of its device (its sysfs entry is gone by now: what Added or Scan saw
    // names it).
    std::optional<DeviceChange> Removed(const std::string& sysname);
    void Clear() { m_nodes.clear(); }

private:
    struct Node {
        std::string group; // the USB device's sysfs folder, or the node itself
        std::string name;  // "USB#VID_3C5E&PID_2E41#/dev/hidraw3"
    };
    bool Read(const std::string& sysname, const std::string& devnode, Node& node) const;
    int Members(const std::string& group) const;

    std::string m_root;
    std::map<std::string, Node> m_nodes; // by sysname
};

} // namespace vorla
