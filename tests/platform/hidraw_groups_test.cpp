// One notice per mouse: the hidraw nodes of one USB device arrive and leave
// as one device, read from a fake sysfs tree laid out as the kernel's.
#include "platform/linux/HidrawGroups.h"
#include "tests/support/FakeHidraw.h"

#include <gtest/gtest.h>

using namespace vorla;

namespace {

constexpr const char* kMouse = "0003:00003C5E:00002E41";
constexpr const char* kKeyboard = "0003:0000046D:0000C31C";

std::string Notice(const std::optional<DeviceChange>& c) {
    if (!c) return "-";
    return std::string(c->arrival ? "in " : "out ") + c->name;
}

} // namespace

TEST(HidrawGroups, TwoNodesOfOneMouseGiveOneArrivalAndOneRemoval) {
    testsupport::FakeHidraw sysfs;
    HidrawGroups groups(sysfs.Root());
    sysfs.AddOnUsb("hidraw1", kMouse, "1-2", 0);
    sysfs.AddOnUsb("hidraw2", kMouse, "1-2", 1);
    sysfs.AddOnUsb("hidraw3", kKeyboard, "1-3", 0);
    sysfs.Add("hidraw4", "0005:0000054C:000005C4", {}); // Bluetooth: no USB device above it

    struct Step {
        bool add;
        const char* node;
        std::string notice;
    } steps[] = {
        {true, "hidraw1", "in USB#VID_3C5E&PID_2E41#/dev/hidraw1"},
        {true, "hidraw2", "-"},                                      // the mouse's second interface
        {true, "hidraw3", "in USB#VID_046D&PID_C31C#/dev/hidraw3"}, // another device
        {true, "hidraw4", "in USB#VID_054C&PID_05C4#/dev/hidraw4"}, // a group of its own
        {true, "hidraw2", "-"},                                      // told twice: still one mouse
        {false, "hidraw1", "-"},
        {false, "hidraw2", "out USB#VID_3C5E&PID_2E41#/dev/hidraw2"}, // the last node of the mouse
        {false, "hidraw2", "-"},                                       // gone already
        {false, "hidraw4", "out USB#VID_054C&PID_05C4#/dev/hidraw4"},
        {false, "hidraw9", "-"}, // never seen
    };
    for (const Step& s : steps) {
        const std::optional<DeviceChange> c =
            s.add ? groups.Added(s.node, std::string("/dev/") + s.node) : groups.Removed(s.node);
        EXPECT_EQ(Notice(c), s.notice) << (s.add ? "add " : "remove ") << s.node;
        if (!s.add) sysfs.Remove(s.node);
    }
}

// Nodes present at start are known without a notice; unplugging the mouse
// then tells once.
TEST(HidrawGroups, NodesPresentAtStartAreRemovedAsOne) {
    testsupport::FakeHidraw sysfs;
    sysfs.AddOnUsb("hidraw5", kMouse, "3-1", 0);
    sysfs.AddOnUsb("hidraw6", kMouse, "3-1", 1);
    sysfs.AddOnUsb("hidraw7", kMouse, "3-4", 0); // a second mouse of the same kind
    std::ofstream(sysfs.Root() + "/class/hidraw/junk"); // not a node
    HidrawGroups groups(sysfs.Root());
    groups.Scan();
    EXPECT_EQ(Notice(groups.Removed("hidraw6")), "-");
    EXPECT_EQ(Notice(groups.Removed("hidraw5")), "out USB#VID_3C5E&PID_2E41#/dev/hidraw5");
    EXPECT_EQ(Notice(groups.Removed("hidraw7")), "out USB#VID_3C5E&PID_2E41#/dev/hidraw7");
    // A node without HID ids is no device of ours.
    sysfs.Add("hidraw8", "garbage", {});
    EXPECT_EQ(Notice(groups.Added("hidraw8", "/dev/hidraw8")), "-");
}
