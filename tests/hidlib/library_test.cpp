// libquorvel.so through its exports: interfaces of hidraw nodes found in a
// sysfs tree, and the virtual mouse's interfaces over its socket.
#include "hidlib/quorvel.h"
#include "tests/support/VmouseProcess.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <dlfcn.h>
#include <fstream>
#include <poll.h>
#include <sys/stat.h>

namespace {

struct Library {
    void* dl = nullptr;
    decltype(&OpenHidDevice) open = nullptr;
    decltype(&SetFeature) set = nullptr;
    decltype(&GetFeature) get = nullptr;
    decltype(&GetProductString) product = nullptr;
    decltype(&GetHidDeviceFd) fd = nullptr;
    decltype(&ReadHidInput) read = nullptr;
    decltype(&CloseHidDevice) close = nullptr;

    Library() {
        dl = ::dlopen(VORLA_BIN_DIR "/libquorvel.so", RTLD_NOW | RTLD_LOCAL);
        if (!dl) return;
        open = reinterpret_cast<decltype(open)>(::dlsym(dl, "OpenHidDevice"));
        set = reinterpret_cast<decltype(set)>(::dlsym(dl, "SetFeature"));
        get = reinterpret_cast<decltype(get)>(::dlsym(dl, "GetFeature"));
        product = reinterpret_cast<decltype(product)>(::dlsym(dl, "GetProductString"));
        fd = reinterpret_cast<decltype(fd)>(::dlsym(dl, "GetHidDeviceFd"));
        read = reinterpret_cast<decltype(read)>(::dlsym(dl, "ReadHidInput"));
        close = reinterpret_cast<decltype(close)>(::dlsym(dl, "CloseHidDevice"));
    }
    ~Library() {
        if (dl) ::dlclose(dl);
    }
    int Count(const wchar_t* match, QuorvelFilter filter, int page = 0xFF00) const {
        int n = -1;
        EXPECT_EQ(open(page, 1, match, filter, 0, 0, 0, 0x40000000, &n), nullptr);
        return n;
    }
    QuorvelHandle Open(QuorvelFilter filter) const {
        return open(0xFF00, 1, L"VID_3c5e&PID_2e41", filter, 0, 0, 0, 0x40000000, nullptr);
    }
};

int Any(int, int, int, int) { return 1; }
int General153(int, int, int, int feature) { return feature == 154; }
int Matrix(int, int, int, int feature) { return feature == 1152; }
int Events(int, int input, int, int) { return input == 5; }

void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// sysfs as the library reads it: class/hidraw/hidrawN/device/{uevent,report_descriptor}.
class FakeSysfs {
public:
    FakeSysfs() {
        char dir[] = "/tmp/vorla-sysfs-XXXXXX";
        m_root = ::mkdtemp(dir);
        ::mkdir((m_root + "/class").c_str(), 0755);
        ::mkdir((m_root + "/class/hidraw").c_str(), 0755);
        ::setenv("QUORVEL_SYSFS", m_root.c_str(), 1);
    }
    ~FakeSysfs() {
        ::unsetenv("QUORVEL_SYSFS");
        std::system(("rm -rf '" + m_root + "'").c_str());
    }
    void Add(const std::string& node, const std::string& hidId, const std::vector<uint8_t>& desc) {
        const std::string dev = m_root + "/class/hidraw/" + node;
        ::mkdir(dev.c_str(), 0755);
        ::mkdir((dev + "/device").c_str(), 0755);
        std::ofstream(dev + "/device/uevent") << "DRIVER=hid-generic\nHID_ID=" << hidId
                                              << "\nHID_NAME=Test Mouse\nHID_PHYS=usb-0000:00:14.0-2/input1\n";
        WriteFile(dev + "/device/report_descriptor", desc);
    }

private:
    std::string m_root;
};

// Four vendor collections (reports 6, 4, 8 feature; 7 input) in one node.
std::vector<uint8_t> VendorDescriptor(int generalLength) {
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

} // namespace

TEST(HidLibrary, ListsEveryTopLevelCollectionOfHidrawNodes) {
    ::setenv("VORLA_VMOUSE", "/nonexistent/vm.sock", 1); // no virtual mouse
    FakeSysfs sysfs;
    const std::vector<uint8_t> bootMouse = {0x05, 0x01, 0x09, 0x02, 0xA1, 0x01, 0x75, 0x08, 0x95, 0x03, 0x81, 0x06, 0xC0};
    sysfs.Add("hidraw0", "0003:00003C5E:00002E41", bootMouse);
    sysfs.Add("hidraw1", "0003:00003C5E:00002E41", VendorDescriptor(153));
    sysfs.Add("hidraw2", "0003:00003C5E:00000063", VendorDescriptor(175));
    sysfs.Add("hidraw3", "0003:00003C5E:00002E41", {0xA1, 0x01}); // broken: skipped
    Library lib;
    ASSERT_NE(lib.dl, nullptr) << ::dlerror();

    struct Case {
        const wchar_t* match;
        QuorvelFilter filter;
        int page;
        int count;
    } cases[] = {
        {L"VID_3c5e&PID_2e41", General153, 0xFF00, 1},
        {L"vid_3C5E&pid_2E41", General153, 0xFF00, 1}, // case does not matter
        {L"VID_3c5e&PID_0063", General153, 0xFF00, 0}, // that one has the 175-byte block
        {L"VID_3c5e&PID_2e41", Any, 0xFF00, 4},        // vendor pages only
        {L"VID_3c5e&PID_2e41", Any, 0, 5},             // every page: the boot mouse too
        {L"VID_3c5e&PID_2e41", Any, 0x0001, 1},
        {L"VID_3c5e", Events, 0xFF00, 2},
        {L"VID_1234&PID_2e41", Any, 0, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(lib.Count(c.match, c.filter, c.page), c.count) << c.count;

    // The nodes themselves do not exist here: opening fails cleanly.
    errno = 0;
    EXPECT_EQ(lib.Open(General153), nullptr);
    EXPECT_NE(errno, 0);
    ::unsetenv("VORLA_VMOUSE");
}

TEST(HidLibrary, ReachesTheVirtualMouse) {
    FakeSysfs sysfs; // no real devices
    testsupport::VmouseProcess vm;
    ASSERT_TRUE(vm.Ready());
    Library lib;
    ASSERT_NE(lib.dl, nullptr) << ::dlerror();
    EXPECT_EQ(lib.Count(L"VID_3c5e&PID_2e41", General153), 1);

    QuorvelHandle general = lib.Open(General153);
    ASSERT_NE(general, nullptr);
    wchar_t name[260];
    lib.product(general, name, 260);
    EXPECT_EQ(std::wstring(name), L"Gaming Mouse");
    wchar_t shortBuf[4];
    lib.product(general, shortBuf, 4);
    EXPECT_EQ(std::wstring(shortBuf), L"Gam");

    unsigned char buf[2048] = {4};
    ASSERT_TRUE(lib.get(general, buf, 154));
    EXPECT_EQ(buf[0], 4);
    buf[1 + 89] = 0x5A;
    ASSERT_TRUE(lib.set(general, buf, 154));
    EXPECT_EQ(vm.Bytes("general")[89], 0x5A);
    EXPECT_FALSE(lib.set(general, buf, 150)); // wrong length is refused
    buf[0] = 6;
    EXPECT_FALSE(lib.get(general, buf, 154)); // another interface's report

    QuorvelHandle events = lib.Open(Events);
    ASSERT_NE(events, nullptr);
    vm.Do("press 6"); // DPI up: level 2 -> 3
    pollfd p{lib.fd(events), POLLIN, 0};
    ASSERT_EQ(::poll(&p, 1, 2000), 1);
    unsigned char report[5] = {};
    ASSERT_EQ(lib.read(events, report, 5), 5);
    EXPECT_EQ(report[0], 7);
    EXPECT_EQ(report[1], 1); // mode 1
    EXPECT_EQ(report[2], 3); // level 3 among the enabled ones
    EXPECT_EQ(lib.read(events, report, 5), 0); // nothing more waiting

    vm.Do("unplug");
    ASSERT_EQ(::poll(&p, 1, 2000), 1);
    EXPECT_EQ(lib.read(events, report, 5), -1);
    buf[0] = 4;
    EXPECT_FALSE(lib.get(general, buf, 154));
    EXPECT_EQ(lib.Count(L"VID_3c5e&PID_2e41", General153), 0);
    lib.close(events);
    lib.close(general);
    lib.close(nullptr);

    vm.Do("plug");
    vm.Do("faults twins on");
    EXPECT_EQ(lib.Count(L"VID_3c5e&PID_2e41", General153), 2);
    vm.Do("faults drop general");
    EXPECT_EQ(lib.Count(L"VID_3c5e&PID_2e41", General153), 0);
    EXPECT_EQ(lib.Count(L"VID_3c5e&PID_2e41", Matrix), 2);
}
