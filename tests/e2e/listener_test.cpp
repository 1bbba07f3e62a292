// The listener thread and the arrival notices, against the virtual mouse.
#include "platform/DeviceNotifier.h"
#include "tests/e2e/DeviceLinkFixture.h"
#include "vmouse/Watch.h"

#include <thread>

using namespace vorla;
using testsupport::DeviceLinkTest;
using testsupport::Inbox;

namespace {
WPARAM Event(int b1, int b2, int b3, int b4 = 0) { return WPARAM(b1 | b2 << 8 | b3 << 16 | b4 << 24); }
} // namespace

TEST_F(DeviceLinkTest, ListenerPostsPressedButtons) {
    Inbox window;
    Start("", testsupport::SensorSection(), 0x3050, &window);
    ASSERT_EQ(driver->FindDev(), 1);
    Message msg;

    struct Case {
        const char* command;
        WPARAM wParam;
    } cases[] = {
        {"press 6", Event(1, 3, 6)}, // DPI up: mode 1, level 3 of 6
        {"press 7", Event(1, 2, 7)}, // DPI down
        {"press 9", Event(2, 2, 9)}, // mode switch: mode 2
        {"press 8", Event(2, 3, 8)}, // DPI cycle
    };
    for (const Case& c : cases) {
        vm->Do(c.command);
        ASSERT_TRUE(window.Next(msg)) << c.command;
        EXPECT_EQ(msg.id, WM_DEVICE_EVENT);
        EXPECT_EQ(msg.wParam, c.wParam) << c.command;
        EXPECT_EQ(msg.lParam, 0);
    }
    vm->Do("press 1"); // a click sends no event report
    vm->Do("set byte1 rate");
    vm->Do("press 10"); // report-rate switch, reported with the rate code in byte 1
    ASSERT_TRUE(window.Next(msg));
    EXPECT_EQ(msg.wParam & 0xFF, 3u); // mode 2 ran at 250, now 500
    EXPECT_EQ((msg.wParam >> 16) & 0xFF, 10u);

    // Garbled reports arrive short; the rest of the buffer stays cleared.
    vm->Do("faults garble on");
    vm->Do("press 6");
    ASSERT_TRUE(window.Next(msg));
    EXPECT_EQ(msg.wParam >> 16, 0u);
}

TEST_F(DeviceLinkTest, ListenerSurvivesHandleChangesAndUnplugging) {
    Inbox window;
    Start("", testsupport::SensorSection(), 0x3050, &window);
    ASSERT_EQ(driver->FindDev(), 1);
    Message msg;
    for (int round = 0; round < 5; ++round) {
        // A new discovery replaces every handle while the thread waits.
        ASSERT_EQ(driver->FindDev(), 1);
        vm->Do("press 6");
        ASSERT_TRUE(window.Next(msg)) << round;
    }
    vm->Do("unplug"); // the thread's read now fails; it keeps going
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    driver->ClearHandle();
    vm->Do("plug");
    ASSERT_EQ(driver->FindDev(), 1);
    vm->Do("press 7");
    ASSERT_TRUE(window.Next(msg));
    EXPECT_EQ(msg.wParam & 0xFF00, 0x0500u); // five ups from 2 stop at 6, then one down

    driver->StopListener();
    vm->Do("press 6");
    EXPECT_FALSE(window.Next(msg, 200)); // nothing after the stop
}

TEST_F(DeviceLinkTest, NoListenerWithoutTheEventInterface) {
    vm->Do("faults drop event");
    Inbox window;
    Start("", testsupport::SensorSection(), 0x3050, &window);
    ASSERT_EQ(driver->FindDev(), 1);
    vm->Do("press 6");
    Message msg;
    EXPECT_FALSE(window.Next(msg, 200));
}

TEST_F(DeviceLinkTest, ArrivalAndRemovalNotices) {
    std::mutex mutex;
    std::condition_variable cv;
    std::vector<DeviceChange> changes;
    auto notifier = CreateDeviceNotifier(vmouse::WatchDefault());
    ASSERT_TRUE(notifier->Start([&](const DeviceChange& c) {
        std::lock_guard<std::mutex> lock(mutex);
        changes.push_back(c);
        cv.notify_all();
    }));
    for (int i = 0; i < 300 && vm->Do("show").find("watching plug notices: 1") == std::string::npos; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    vm->Do("unplug");
    vm->Do("plug");
    vm->Do("faults twins on");
    {
        std::unique_lock<std::mutex> lock(mutex);
        ASSERT_TRUE(cv.wait_for(lock, std::chrono::seconds(3), [&] { return changes.size() >= 3; }));
    }
    notifier->Stop();
    ASSERT_EQ(changes.size(), 3u);
    EXPECT_FALSE(changes[0].arrival);
    EXPECT_TRUE(changes[1].arrival);
    EXPECT_TRUE(changes[2].arrival);
    EXPECT_EQ(changes[0].name, "USB#VID_3c5e&PID_2e41#vmouse/0");
    EXPECT_EQ(changes[2].name, "USB#VID_3c5e&PID_2e41#vmouse/1");
}
