// One instance per user on Windows: a named mutex of the session, and a
// hidden message-only window that a second start finds by its caption and
// hands the message to (WM_COPYDATA), which arrives as a posted message.
#include "platform/Message.h"
#include "platform/SingleInstance.h"
#include "tests/support/RecordingTarget.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

using namespace vorla;

namespace {

using testsupport::RecordingTarget;

TEST(SingleInstanceWindows, AnyNameIsOneLockUntilItCloses) {
    // A '\' would name another namespace of the object manager; non-Latin
    // names, empty and long ones are names like any other.
    const std::string names[] = {"MUTEX_BY_5730", "Global\\other", "a\\b", "", std::string(200, 'x'),
                                 "Souris \xC3\xA9t\xC3\xA9 \xE9\xBC\xA0\xE6\xA0\x87"};
    for (const std::string& name : names) {
        SingleInstanceLock first, second;
        EXPECT_EQ(first.Create(name), SingleInstanceLock::Result::Created) << name;
        EXPECT_TRUE(first.IsHeld());
        EXPECT_EQ(second.Create(name), SingleInstanceLock::Result::AlreadyExists) << name;
        EXPECT_FALSE(second.IsHeld());
        first.Close();
        EXPECT_EQ(second.Create(name), SingleInstanceLock::Result::Created) << name;
    }
    SingleInstanceLock a, b;
    EXPECT_EQ(a.Create("Vorla"), SingleInstanceLock::Result::Created);
    EXPECT_EQ(b.Create("vorla2"), SingleInstanceLock::Result::Created);
}

TEST(SingleInstanceWindows, ASecondStartSignalsTheWindowWithThatCaption) {
    RecordingTarget target;
    InstanceWindow window;
    const std::string caption = "Vorla Gaming Mouse \xE2\x80\x93 \xE9\xBC\xA0\xE6\xA0\x87";
    ASSERT_TRUE(window.Publish(caption, &target));
    EXPECT_NE(window.Handle(), 0u);

    EXPECT_EQ(FindWindowAndPost("Another caption", WM_TRAYNOTIFY, 0, WM_LBUTTONDBLCLK), 0u);
    EXPECT_EQ(FindWindowAndPost(caption, WM_TRAYNOTIFY, 7, WM_LBUTTONDBLCLK), window.Handle());
    Message msg;
    ASSERT_TRUE(target.WaitFirst(msg));
    EXPECT_EQ(msg.id, WM_TRAYNOTIFY);
    EXPECT_EQ(msg.wParam, 7u);
    EXPECT_EQ(msg.lParam, 515);

    InstanceWindow twin; // a caption is published once at a time
    EXPECT_FALSE(twin.Publish(caption, &target));

    window.Withdraw();
    EXPECT_EQ(window.Handle(), 0u);
    EXPECT_EQ(FindWindowAndPost(caption, WM_TRAYNOTIFY, 0, WM_LBUTTONDBLCLK), 0u);
    EXPECT_TRUE(twin.Publish(caption, &target)); // free again
}

TEST(SingleInstanceWindows, AnEmptyCaptionIsACaptionToo) {
    RecordingTarget target;
    InstanceWindow window;
    ASSERT_TRUE(window.Publish("", &target));
    EXPECT_EQ(FindWindowAndPost("", WM_CLOSE, 0, 0), window.Handle());
    EXPECT_EQ(FindWindowAndPost(" ", WM_CLOSE, 0, 0), 0u);
    Message msg;
    ASSERT_TRUE(target.WaitFirst(msg));
    EXPECT_EQ(msg.id, WM_CLOSE); // any message id goes through, also the system's own
}

} // namespace
