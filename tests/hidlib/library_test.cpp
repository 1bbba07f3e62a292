// libquorvel.so through its exports: interfaces of hidraw nodes found in a
// sysfs tree, and the virtual mouse's interfaces over its socket.
#include "hidlib/quorvel.h"
#include "tests/support/FakeHidraw.h"
#include "tests/support/VmouseProcess.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <dlfcn.h>
#include <poll.h>

using testsupport::BootMouseDescriptor;
using testsupport::VendorDescriptor;

namespace {

// Loads the built library with dlopen and looks up each export by name, storing it in a pointer of
// the header's own type. RTLD_NOW resolves every symbol at load time. If dlopen fails, dl and
// every pointer stay null, which is why each test asserts on dl before calling through them.
struct Library {
    void* dl = nullptr;
    decltype(&OpenHidDevice) open = nullptr;
    decltype(&SetFeature) set = nullptr;
    decltype(&GetFeature) get = nullptr;
    decltype(&GetProductString) product = nullptr;
    decltype(&GetHidDeviceFd) fd = nullptr;
    decltype(&ReadHidInput) read = nullptr;
    decltype(&CloseHidDevice) close = nullptr;
    decltype(&GetHidAccessError) accessError = nullptr;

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
        accessError = reinterpret_cast<decltype(accessError)>(::dlsym(dl, "GetHidAccessError"));
    }
    ~Library() {
        if (dl) ::dlclose(dl);
    }
    // Counting call. With a non-null last argument the tests expect OpenHidDevice to return null
    // and write the number of matching interfaces into n. n starts at -1, so a call that never
    // writes it fails the comparison instead of passing as 0.
    int Count(const wchar_t* match, QuorvelFilter filter, int page = 0xFF00) const {
        int n = -1;
        EXPECT_EQ(open(page, 1, match, filter, 0, 0, 0, 0x40000000, &n), nullptr);
        return n;
    }
    // Opening call on the vendor page with a null count pointer, so the result is a handle or null
    // rather than a count.
    QuorvelHandle Open(QuorvelFilter filter) const {
        return open(0xFF00, 1, L"VID_3c5e&PID_2e41", filter, 0, 0, 0, 0x40000000, nullptr);
    }
};

// The report lengths a filter is given include the report id byte. 154 is the 153-byte General
// block plus its id, 1152 is the 1151-byte matrix report plus its id, and an input of 5 is the
// 4-byte event report plus its id. A nonzero return accepts the collection, and Any accepts every
// one.
int Any(int, int, int, int) { return 1; }
int General153(int, int, int, int feature) { return feature == 154; }
int Matrix(int, int, int, int feature) { return feature == 1152; }
int Events(int, int input, int, int) { return input == 5; }

} // namespace

TEST(HidLibrary, ListsEveryTopLevelCollectionOfHidrawNodes) {
    ::setenv("VORLA_VMOUSE", "/nonexistent/vm.sock", 1); // no virtual mouse
    // Each Add writes a fake sysfs entry with a bus:vendor:product id and a report descriptor. The
    // ids 3C5E/2E41 and 3C5E/0063 are what the VID_/PID_ match strings below are compared against.
    testsupport::FakeHidraw sysfs;
    sysfs.Add("hidraw0", "0003:00003C5E:00002E41", BootMouseDescriptor());
    sysfs.Add("hidraw1", "0003:00003C5E:00002E41", VendorDescriptor(153));
    sysfs.Add("hidraw2", "0003:00003C5E:00000063", VendorDescriptor(175));
    sysfs.Add("hidraw3", "0003:00003C5E:00002E41", {0xA1, 0x01}); // broken: skipped
    Library lib;
    ASSERT_NE(lib.dl, nullptr) << ::dlerror();

    // Counts traced against the nodes above. hidraw1's vendor descriptor gives four collections on
    // page 0xFF00. Page 0 adds hidraw0's boot-mouse collection for five, and page 0x0001 keeps
    // only that one. The Events filter with only a vendor id finds the event collection on both
    // hidraw1 and hidraw2.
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
    // The expected count is streamed into the failure message to tell the failing case apart.
    for (const Case& c : cases) EXPECT_EQ(lib.Count(c.match, c.filter, c.page), c.count) << c.count;

    // The nodes themselves do not exist here: opening fails cleanly.
    errno = 0;
    // Counting needs only sysfs, but opening needs the node itself, so the call must return null
    // and leave a nonzero errno.
    EXPECT_EQ(lib.Open(General153), nullptr);
    EXPECT_NE(errno, 0);
    ::unsetenv("VORLA_VMOUSE");
}

TEST(HidLibrary, ReachesTheVirtualMouse) {
    // With no nodes in the fake tree, every interface found below comes from the virtual mouse
    // process.
    testsupport::FakeHidraw sysfs; // no real devices
    testsupport::VmouseProcess vm;
    ASSERT_TRUE(vm.Ready());
    Library lib;
    ASSERT_NE(lib.dl, nullptr) << ::dlerror();
    // Exactly one interface of the virtual mouse passes the General filter on the vendor page.
    EXPECT_EQ(lib.Count(L"VID_3c5e&PID_2e41", General153), 1);

    QuorvelHandle general = lib.Open(General153);
    ASSERT_NE(general, nullptr);
    wchar_t name[260];
    lib.product(general, name, 260);
    EXPECT_EQ(std::wstring(name), L"Gaming Mouse");
    wchar_t shortBuf[4];
    // A four-character buffer takes three characters and the terminating NUL.
    lib.product(general, shortBuf, 4);
    EXPECT_EQ(std::wstring(shortBuf), L"Gam");

    // Byte 0 holds the report id, 4 for the General block. The length 154 counts that byte, so the
    // data occupies buf[1..153] and the id must still be in buf[0] after the get.
    unsigned char buf[2048] = {4};
    ASSERT_TRUE(lib.get(general, buf, 154));
    EXPECT_EQ(buf[0], 4);
    // Data byte 89 sits at buf[90] behind the id byte. vm.Bytes returns the block without the id,
    // hence index 89 there.
    buf[1 + 89] = 0x5A;
    ASSERT_TRUE(lib.set(general, buf, 154));
    EXPECT_EQ(vm.Bytes("general")[89], 0x5A);
    EXPECT_FALSE(lib.set(general, buf, 150)); // wrong length is refused
    buf[0] = 6;
    EXPECT_FALSE(lib.get(general, buf, 154)); // another interface's report

    QuorvelHandle events = lib.Open(Events);
    ASSERT_NE(events, nullptr);
    vm.Do("press 6"); // DPI up: level 2 -> 3
    // The handle's descriptor can be polled, so a caller waits for input instead of spinning, and
    // the wait is bounded to two seconds.
    pollfd p{lib.fd(events), POLLIN, 0};
    ASSERT_EQ(::poll(&p, 1, 2000), 1);
    unsigned char report[5] = {};
    // Input reports arrive with their id: 7, followed by the four event bytes.
    ASSERT_EQ(lib.read(events, report, 5), 5);
    EXPECT_EQ(report[0], 7);
    EXPECT_EQ(report[1], 1); // mode 1
    EXPECT_EQ(report[2], 3); // level 3 among the enabled ones
    // The read returns 0 at once rather than blocking when no report is queued.
    EXPECT_EQ(lib.read(events, report, 5), 0); // nothing more waiting

    // After unplug the descriptor becomes ready, reads return -1, feature calls fail and the
    // device is no longer counted.
    vm.Do("unplug");
    ASSERT_EQ(::poll(&p, 1, 2000), 1);
    EXPECT_EQ(lib.read(events, report, 5), -1);
    buf[0] = 4;
    EXPECT_FALSE(lib.get(general, buf, 154));
    EXPECT_EQ(lib.Count(L"VID_3c5e&PID_2e41", General153), 0);
    // Handles of a gone device still close, and closing null is accepted.
    lib.close(events);
    lib.close(general);
    lib.close(nullptr);

    vm.Do("plug");
    // With the twins fault on, the General filter matches two interfaces. After dropping general
    // nothing matches it, while the matrix collection is still found twice.
    vm.Do("faults twins on");
    EXPECT_EQ(lib.Count(L"VID_3c5e&PID_2e41", General153), 2);
    vm.Do("faults drop general");
    EXPECT_EQ(lib.Count(L"VID_3c5e&PID_2e41", General153), 0);
    EXPECT_EQ(lib.Count(L"VID_3c5e&PID_2e41", Matrix), 2);
}

// Nodes the user may not open: the open fails and the library names the node
// and the reason, so that the program can say so instead of "no mouse".
TEST(HidLibrary, NamesTheNodeTheUserMayNotOpen) {
    ::setenv("VORLA_VMOUSE", "/nonexistent/vm.sock", 1); // no virtual mouse
    // AddNode creates the node itself. Going by the cases, true makes it one the ordinary user is
    // refused: hidraw0 and hidraw1 fail with EACCES while hidraw2 opens.
    testsupport::FakeHidraw sysfs;
    sysfs.Add("hidraw0", "0003:00003C5E:00002E41", BootMouseDescriptor());
    sysfs.AddNode("hidraw0", true);
    sysfs.Add("hidraw1", "0003:00003C5E:00002E41", VendorDescriptor(153));
    sysfs.AddNode("hidraw1", true);
    sysfs.Add("hidraw2", "0003:00003C5E:00000063", VendorDescriptor(153));
    sysfs.AddNode("hidraw2", false);
    sysfs.Add("hidraw3", "0003:00003C5E:00001234", VendorDescriptor(153)); // its node is missing
    Library lib;
    ASSERT_NE(lib.dl, nullptr) << ::dlerror();
    ASSERT_NE(lib.accessError, nullptr);
    // Every case below runs while this object is in scope and Active() holds.
    testsupport::AsOrdinaryUser user;
    ASSERT_TRUE(user.Active());

    // In order: each call forgets what the one before it met.
    struct Case {
        const char* what;
        const wchar_t* match;
        int page;
        bool count;
        bool opens;
        int error;
        const char* node;
    } cases[] = {
        {"the vendor node is refused", L"VID_3c5e&PID_2e41", 0xFF00, false, false, EACCES, "hidraw1"},
        {"counting opens nothing", L"VID_3c5e&PID_2e41", 0xFF00, true, false, 0, ""},
        {"a node the user may open", L"VID_3c5e&PID_0063", 0xFF00, false, true, 0, ""},
        {"a missing node is no access problem", L"VID_3c5e&PID_1234", 0xFF00, false, false, 0, ""},
        {"the refused node is met before the one that opens", L"VID_3c5e", 0xFF00, false, true, EACCES, "hidraw1"},
        {"the boot interface is refused first", L"VID_3c5e&PID_2e41", 0, false, false, EACCES, "hidraw0"},
    };
    for (const Case& c : cases) {
        int n = -1;
        errno = 0;
        // count chooses between a counting call, which opens nothing and so leaves no access
        // error, and an opening call.
        QuorvelHandle h = lib.open(c.page, 1, c.match, Any, 0, 0, 0, 0x40000000, c.count ? &n : nullptr);
        // errno is copied at once, before accessError or the EXPECT macros can change it.
        const int openErrno = errno;
        EXPECT_EQ(h != nullptr, c.opens) << c.what;
        // Pre-filled, so an empty result proves accessError wrote the buffer even with no error to
        // report.
        char node[PATH_MAX] = "left over";
        EXPECT_EQ(lib.accessError(node, sizeof(node)), c.error) << c.what;
        EXPECT_EQ(std::string(node), *c.node ? sysfs.NodePath(c.node) : std::string()) << c.what;
        // errno is only compared for failed opens that carry an access error. In the fifth case
        // the open succeeds, yet the refused hidraw1 met on the way is still reported.
        if (!h && c.error) {
            EXPECT_EQ(openErrno, c.error) << c.what;
        }
        lib.close(h);
    }

    // The node is cut to the buffer, always with its NUL.
    lib.Open(General153);
    // The Open call above repeats the refused open of hidraw1 to set the error again, and its null
    // result needs no close. Five bytes hold four characters of the path and the NUL.
    char shortBuf[5];
    EXPECT_EQ(lib.accessError(shortBuf, sizeof(shortBuf)), EACCES);
    EXPECT_EQ(std::string(shortBuf), sysfs.NodePath("hidraw1").substr(0, 4));
    // A null buffer of size zero still returns the remembered error.
    EXPECT_EQ(lib.accessError(nullptr, 0), EACCES);
    ::unsetenv("VORLA_VMOUSE");
}
