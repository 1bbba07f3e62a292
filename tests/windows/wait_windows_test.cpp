// Waiting on Windows: signals are events, and WaitReadable says which of
// several handles is ready (negative descriptors are left out).
#include "platform/Wait.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using namespace vorla;

TEST(WaitWindows, TheFirstRaisedSignalIsNamed) {
    WaitSignal a, b;
    ASSERT_GE(a.Descriptor(), 0);
    const int fds[3] = {a.Descriptor(), -1, b.Descriptor()};
    EXPECT_EQ(WaitReadable(fds, 3, 0), -1);
    EXPECT_FALSE(b.IsRaised());
    b.Raise();
    EXPECT_TRUE(b.IsRaised());
    EXPECT_EQ(WaitReadable(fds, 3, 0), 2);
    EXPECT_EQ(WaitReadable(fds, 3, 0), 2); // stays raised until cleared
    b.Clear();
    EXPECT_EQ(WaitReadable(fds, 3, 10), -1);

    std::thread raiser([&a] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        a.Raise();
    });
    EXPECT_EQ(WaitReadable(fds, 3, 5000), 0);
    raiser.join();
}
