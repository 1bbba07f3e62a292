// hidraw devices as the HID access library finds them, for tests: a fake
// sysfs tree (QUORVEL_SYSFS: class/hidraw/hidrawN/device/{uevent,
// report_descriptor}) and a fake device folder for the nodes (QUORVEL_DEVFS).
// Both are readable by every user, so the library can also be run as an
// ordinary user (AsOrdinaryUser) to meet nodes it may not open.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace testsupport {

class FakeHidraw {
public:
    FakeHidraw() {
        char dir[] = "/tmp/vorla-sysfs-XXXXXX";
        m_root = ::mkdtemp(dir);
        ::chmod(m_root.c_str(), 0755);
        for (const char* sub : {"/class", "/class/hidraw", "/dev"}) ::mkdir((m_root + sub).c_str(), 0755);
        ::setenv("QUORVEL_SYSFS", m_root.c_str(), 1);
        ::setenv("QUORVEL_DEVFS", (m_root + "/dev").c_str(), 1);
    }
    ~FakeHidraw() {
        ::unsetenv("QUORVEL_SYSFS");
        ::unsetenv("QUORVEL_DEVFS");
        std::system(("rm -rf '" + m_root + "'").c_str());
    }
    FakeHidraw(const FakeHidraw&) = delete;
    FakeHidraw& operator=(const FakeHidraw&) = delete;

    // The sysfs entry of `node` ("hidraw1"): hidId like "0003:00003C5E:00002E41".
    void Add(const std::string& node, const std::string& hidId, const std::vector<uint8_t>& descriptor) {
        const std::string dev = m_root + "/class/hidraw/" + node;
        ::mkdir(dev.c_str(), 0755);
        ::mkdir((dev + "/device").c_str(), 0755);
        std::ofstream(dev + "/device/uevent") << "DRIVER=hid-generic\nHID_ID=" << hidId
                                              << "\nHID_NAME=Test Mouse\nHID_PHYS=usb-0000:00:14.0-2/input1\n";
        std::ofstream(dev + "/device/report_descriptor", std::ios::binary)
            .write(reinterpret_cast<const char*>(descriptor.data()), std::streamsize(descriptor.size()));
    }

    // The sysfs entry of `node` as a USB device's interface has it: the HID
    // device lies in devices/usb1/<usbDevice>/<usbDevice>:1.<interface>/,
    // below the USB device's folder (the one with `busnum`), and
    // class/hidraw/<node>/device links to it.
    void AddOnUsb(const std::string& node, const std::string& hidId, const std::string& usbDevice, int interface) {
        std::string dir = m_root + "/devices";
        ::mkdir(dir.c_str(), 0755);
        for (const std::string& part : {std::string("usb1"), usbDevice,
                                        usbDevice + ":1." + std::to_string(interface), hidId + "." + node}) {
            dir += "/" + part;
            ::mkdir(dir.c_str(), 0755);
        }
        std::ofstream(m_root + "/devices/usb1/busnum") << "1\n";
        std::ofstream(m_root + "/devices/usb1/" + usbDevice + "/busnum") << "1\n";
        std::ofstream(dir + "/uevent") << "DRIVER=hid-generic\nHID_ID=" << hidId << "\nHID_NAME=Test Mouse\n";
        const std::string cls = m_root + "/class/hidraw/" + node;
        ::mkdir(cls.c_str(), 0755);
        (void)!::symlink(dir.c_str(), (cls + "/device").c_str());
    }

    // The node's sysfs entry goes, as it does when the device is unplugged.
    void Remove(const std::string& node) { std::system(("rm -rf '" + m_root + "/class/hidraw/" + node + "'").c_str()); }

    const std::string& Root() const { return m_root; }

    // The device node itself: a plain file every user may open, or with
    // `refused` one that no ordinary user may open (mode 000).
    void AddNode(const std::string& node, bool refused) {
        const std::string path = NodePath(node);
        std::ofstream{path};
        ::chmod(path.c_str(), refused ? 0 : 0666);
    }

    std::string NodePath(const std::string& node) const { return m_root + "/dev/" + node; }

private:
    std::string m_root;
};

// Four vendor collections in one node, like the mouse's configuration
// interface: feature reports 6 (key matrix, 1151 bytes), 4 (General block,
// `generalLength` bytes) and 8 (mode report, 8 bytes), input report 7 (4 bytes).
inline std::vector<uint8_t> VendorDescriptor(int generalLength) {
    std::vector<uint8_t> d;
    auto coll = [&d](uint8_t usage, uint8_t id, uint8_t main, int count) {
        const uint8_t c[] = {0x06, 0x00, 0xFF, 0x09, usage, 0xA1, 0x01, 0x85, id, 0x75, 0x08,
                             0x96, uint8_t(count), uint8_t(count >> 8), 0x09, usage, main, 0x02, 0xC0};
        d.insert(d.end(), std::begin(c), std::end(c));
    };
    coll(1, 6, 0xB1, 1151);
    coll(2, 4, 0xB1, generalLength);
    coll(3, 8, 0xB1, 8);
    coll(4, 7, 0x81, 4);
    return d;
}

// A boot mouse: one input report of three bytes on the generic desktop page.
inline std::vector<uint8_t> BootMouseDescriptor() {
    return {0x05, 0x01, 0x09, 0x02, 0xA1, 0x01, 0x75, 0x08, 0x95, 0x03, 0x81, 0x06, 0xC0};
}

// While it lives, files are opened with the rights of an ordinary user
// (nobody): tests run as root, whom file modes do not stop. It acts on the
// whole process, every thread included. Without root it changes nothing,
// and the running user's own rights apply.
class AsOrdinaryUser {
public:
    AsOrdinaryUser() {
        if (::geteuid() != 0 || ::setegid(kNobody) != 0) return;
        m_dropped = ::seteuid(kNobody) == 0;
        if (!m_dropped) (void)!::setegid(0);
    }
    ~AsOrdinaryUser() {
        if (m_dropped) {
            (void)!::seteuid(0);
            (void)!::setegid(0);
        }
    }
    AsOrdinaryUser(const AsOrdinaryUser&) = delete;
    AsOrdinaryUser& operator=(const AsOrdinaryUser&) = delete;

    // Whether file modes now apply.
    bool Active() const { return ::geteuid() != 0; }

private:
    static constexpr uid_t kNobody = 65534;
    bool m_dropped = false;
};

} // namespace testsupport
