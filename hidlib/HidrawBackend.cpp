// Real devices: hidraw nodes found through sysfs. One node carries every
// top-level collection of one USB interface; each collection is offered as
// an interface of its own, with the report lengths its descriptor gives it.
#include "hidlib/Backend.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <linux/hidraw.h>
#include <sstream>
#include <sys/ioctl.h>
#include <unistd.h>

namespace quorvel {

namespace {

// Both roots come from the environment when set and non-empty, so tests can point the listing at a
// fake sysfs tree and its node folder.
const char* SysClassRoot() {
    // Test hook: a fake sysfs tree.
    const char* root = std::getenv("QUORVEL_SYSFS");
    return root && *root ? root : "/sys";
}

const char* DevRoot() {
    // Test hook: the folder of the device nodes that go with the fake tree.
    const char* root = std::getenv("QUORVEL_DEVFS");
    return root && *root ? root : "/dev";
}

// Reads the whole file in binary. An existing empty file still returns true, so callers that need
// content check for it themselves.
bool ReadFile(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

// Strips only trailing newlines, carriage returns and spaces, since sysfs attribute files end in a
// newline.
std::string Trim(std::string s) {
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r' || s.back() == ' ')) s.pop_back();
    return s;
}

struct Uevent {
    uint16_t vid = 0, pid = 0;
    std::string name;
    int usbInterface = 0;
    bool ok = false;
};

// HID_ID is bus:vendor:product in hex, and only HID_ID sets ok. A HID_PHYS ending in "/input1"
// gives USB interface 1. Missing lines leave 0 and an empty name.
Uevent ParseUevent(const std::string& text) {
    Uevent u;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("HID_ID=", 0) == 0) {
            unsigned bus = 0, vid = 0, pid = 0;
            if (std::sscanf(line.c_str() + 7, "%x:%x:%x", &bus, &vid, &pid) == 3) {
                u.vid = uint16_t(vid);
                u.pid = uint16_t(pid);
                u.ok = true;
            }
        } else if (line.rfind("HID_NAME=", 0) == 0) {
            u.name = line.substr(9);
        } else if (line.rfind("HID_PHYS=", 0) == 0) {
            const size_t at = line.rfind("/input");
            if (at != std::string::npos) u.usbInterface = std::atoi(line.c_str() + at + 6);
        }
    }
    return u;
}

// The USB product string: the `product` file of the USB device above the
// HID device in sysfs; the HID name when there is none.
std::string ProductString(const std::string& deviceDir, const std::string& fallback) {
    // realpath turns the class entry's device link into its place in the device tree, whose parent
    // folders lead up to the USB device.
    char resolved[PATH_MAX];
    if (!::realpath(deviceDir.c_str(), resolved)) return fallback;
    std::string dir = resolved;
    // Climbs at most four parents and stops at the root. The first folder holding idVendor is
    // taken as the USB device; its product file, read into the same string, replaces what idVendor
    // put there.
    for (int up = 0; up < 4 && dir.size() > 1; ++up) {
        const size_t slash = dir.rfind('/');
        if (slash == std::string::npos || slash == 0) break;
        dir.erase(slash);
        std::string product;
        if (ReadFile(dir + "/idVendor", product) && ReadFile(dir + "/product", product)) return Trim(product);
    }
    return fallback;
}

// The sysfs report_descriptor file needs no open of the node. Only when it is missing or empty is
// the node opened for the two descriptor ioctls, whose size must lie in
// 1..HID_MAX_DESCRIPTOR_SIZE.
bool ReadDescriptor(const std::string& deviceDir, const std::string& node, std::vector<uint8_t>& out) {
    std::string bytes;
    if (ReadFile(deviceDir + "/report_descriptor", bytes) && !bytes.empty()) {
        out.assign(bytes.begin(), bytes.end());
        return true;
    }
    const int fd = ::open(node.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    int size = 0;
    hidraw_report_descriptor desc{};
    bool ok = ::ioctl(fd, HIDIOCGRDESCSIZE, &size) == 0 && size > 0 && size <= HID_MAX_DESCRIPTOR_SIZE;
    if (ok) {
        desc.size = uint32_t(size);
        ok = ::ioctl(fd, HIDIOCGRDESC, &desc) == 0;
    }
    ::close(fd);
    if (ok) out.assign(desc.value, desc.value + desc.size);
    return ok;
}

class HidrawHandle : public Handle {
public:
    // The handle keeps its own copy of the listing entry, since ReadInput needs the collection's
    // input ids and report id mode.
    HidrawHandle(int fd, const InterfaceInfo& info) : m_fd(fd), m_info(info) { m_product = info.product; }
    ~HidrawHandle() override { ::close(m_fd); }

    // buffer[0] carries the report id, 0 without ids.
    bool SetFeature(const uint8_t* buffer, size_t length) override {
        return ::ioctl(m_fd, HIDIOCSFEATURE(length), buffer) >= 0;
    }
    bool GetFeature(uint8_t* buffer, size_t length) override {
        return ::ioctl(m_fd, HIDIOCGFEATURE(length), buffer) >= 0;
    }
    bool GetInput(uint8_t* buffer, size_t length) override {
#ifdef HIDIOCGINPUT
        return ::ioctl(m_fd, HIDIOCGINPUT(length), buffer) >= 0;
#else
        (void)buffer;
        (void)length;
        errno = ENOTSUP;
        return false;
#endif
    }
    int Fd() const override { return m_fd; }

    // The node is non-blocking, so EAGAIN (nothing waiting) and EINTR both become 0. A read of
    // zero bytes is taken as the device being gone.
    int ReadInput(uint8_t* buffer, size_t length) override {
        uint8_t raw[4096];
        const ssize_t n = ::read(m_fd, raw, sizeof(raw));
        if (n < 0) return errno == EAGAIN || errno == EINTR ? 0 : -1;
        if (n == 0) {
            errno = ENODEV;
            return -1;
        }
        size_t got = size_t(n);
        if (!m_info.usesReportIds) {
            // Without report ids the node gives bare data; callers see id 0 first.
            if (length == 0) return 0;
            const size_t copy = std::min(got, length - 1);
            buffer[0] = 0;
            std::memcpy(buffer + 1, raw, copy);
            return int(copy + 1);
        }
        const auto& ids = m_info.collection.inputIds;
        // The node carries every collection of the interface. A report whose id is not among this
        // collection's input ids is read and dropped, and 0 is returned.
        if (std::find(ids.begin(), ids.end(), raw[0]) == ids.end()) return 0; // another collection's report
        const size_t copy = std::min(got, length);
        std::memcpy(buffer, raw, copy);
        return int(copy);
    }

private:
    int m_fd;
    InterfaceInfo m_info;
};

class HidrawBackend : public Backend {
public:
    std::vector<InterfaceInfo> List(bool debug) override {
        std::vector<InterfaceInfo> out;
        const std::string classDir = std::string(SysClassRoot()) + "/class/hidraw";
        DIR* dir = ::opendir(classDir.c_str());
        if (!dir) return out;
        std::vector<std::string> names;
        while (dirent* e = ::readdir(dir))
            if (std::strncmp(e->d_name, "hidraw", 6) == 0) names.push_back(e->d_name);
        ::closedir(dir);
        // Sorted by the number after "hidraw", so hidraw10 follows hidraw2, which a plain string
        // sort would not give.
        std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
            return std::atoi(a.c_str() + 6) < std::atoi(b.c_str() + 6);
        });
        for (const std::string& name : names) {
            const std::string deviceDir = classDir + "/" + name + "/device";
            const std::string node = std::string(DevRoot()) + "/" + name;
            std::string text;
            // Nodes without a readable uevent or a parsed HID_ID are skipped silently. Descriptor
            // failures are printed only when debugging.
            if (!ReadFile(deviceDir + "/uevent", text)) continue;
            const Uevent u = ParseUevent(text);
            if (!u.ok) continue;
            std::vector<uint8_t> desc;
            if (!ReadDescriptor(deviceDir, node, desc)) {
                if (debug) std::fprintf(stderr, "quorvel: %s: report descriptor unreadable\n", node.c_str());
                continue;
            }
            const ParsedDescriptor parsed = ParseReportDescriptor(desc.data(), desc.size());
            if (!parsed.ok) {
                if (debug) std::fprintf(stderr, "quorvel: %s: %s\n", node.c_str(), parsed.error.c_str());
                continue;
            }
            const std::string product = ProductString(deviceDir, u.name);
            // Each top-level collection becomes its own entry on the same node. Its index is its
            // position in the descriptor, and its path counts from COL01.
            for (size_t i = 0; i < parsed.collections.size(); ++i) {
                InterfaceInfo info;
                info.vid = u.vid;
                info.pid = u.pid;
                info.product = product;
                info.collection = parsed.collections[i];
                info.usesReportIds = parsed.usesReportIds;
                info.node = node;
                info.index = int(i);
                info.path = InterfacePath(u.vid, u.pid, u.usbInterface, int(i), node);
                out.push_back(std::move(info));
            }
        }
        return out;
    }

    std::unique_ptr<Handle> Open(const InterfaceInfo& info) override {
        // Non-blocking, so ReadInput returns 0 rather than waiting, and callers wait on Fd(). On
        // failure, open's errno reaches OpenHidDevice.
        const int fd = ::open(info.node.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) return nullptr;
        return std::make_unique<HidrawHandle>(fd, info);
    }

    // EACCES or EPERM from opening a hidraw node is recorded for GetHidAccessError.
    bool NodeAccessRules() const override { return true; }
};

} // namespace

std::unique_ptr<Backend> CreateHidrawBackend() { return std::make_unique<HidrawBackend>(); }

} // namespace quorvel
