/*
 * Checks the single-instance helpers. SingleInstanceLock claims a name as a file in the folder
 * named by XDG_RUNTIME_DIR, so a second claim of that name fails until the first lock is closed.
 * InstanceWindow publishes a caption, and FindWindowAndPost finds that caption and delivers a
 * message to the target given at publishing. Each test gets a private runtime folder that is set
 * up before the test and removed after it.
 */
#include "platform/Message.h"
#include "platform/SingleInstance.h"
#include "tests/support/RecordingTarget.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <unistd.h>
#include <vector>

using namespace vorla;
namespace fs = std::filesystem;

namespace {

using testsupport::RecordingTarget;

class SingleInstanceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The folder is named by the process id so that separate runs of the test binary do not
        // share it. Anything left from an earlier run with the same id is removed first.
        dir = fs::temp_directory_path() / ("vorla-instance-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        // Only the owner may use the folder. A runtime folder others can write to is passed over,
        // as the last test shows, and the locks would then not land here.
        fs::permissions(dir, fs::perms::owner_all);
        setenv("XDG_RUNTIME_DIR", dir.c_str(), 1);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

TEST_F(SingleInstanceTest, TheFirstHoldsTheNameUntilItCloses) {
    SingleInstanceLock first, second, other;
    // Locks belong to objects, not processes: a second object in the same process is refused the
    // held name, while a different name is claimed freely.
    EXPECT_EQ(first.Create("MUTEX_BY_5730"), SingleInstanceLock::Result::Created);
    EXPECT_TRUE(first.IsHeld());
    EXPECT_EQ(second.Create("MUTEX_BY_5730"), SingleInstanceLock::Result::AlreadyExists);
    EXPECT_FALSE(second.IsHeld());
    EXPECT_EQ(other.Create("Another product"), SingleInstanceLock::Result::Created);

    // Closing releases the name, so the same object that was refused can now claim it.
    first.Close();
    EXPECT_EQ(second.Create("MUTEX_BY_5730"), SingleInstanceLock::Result::Created);
}

TEST_F(SingleInstanceTest, AnyNameStaysInsideTheRuntimeFolder) {
    // These names climb out with "..", hold a slash, are empty, run longer than a file name may be
    // on common file systems, or carry UTF-8. Each must still map to one file inside the runtime
    // folder.
    const std::string names[] = {"../../escape", "a/b", "", std::string(300, 'x'), "Souris \xC3\xA9t\xC3\xA9"};
    for (const std::string& name : names) {
        SingleInstanceLock a, b;
        EXPECT_EQ(a.Create(name), SingleInstanceLock::Result::Created) << name;
        EXPECT_EQ(b.Create(name), SingleInstanceLock::Result::AlreadyExists) << name;
    }
    // Nothing carrying the escaping name appears beside the runtime folder.
    for (const auto& entry : fs::directory_iterator(dir.parent_path()))
        EXPECT_EQ(entry.path().filename().string().find("escape"), std::string::npos);
    int files = 0;
    for (const auto& entry : fs::directory_iterator(dir)) {
        EXPECT_TRUE(entry.is_regular_file()) << entry.path();
        ++files;
    }
    // Five names give five regular files, so no two names share a file and the empty name gets one
    // too. The files stay after their locks are destroyed at the end of each pass.
    EXPECT_EQ(files, 5);
}

TEST_F(SingleInstanceTest, ASecondStartSignalsTheWindowWithThatCaption) {
    RecordingTarget target;
    InstanceWindow window;
    ASSERT_TRUE(window.Publish("Vorla Gaming Mouse", &target));
    // The handle is the process id. FindWindowAndPost returns it on success and zero when no
    // caption matches.
    EXPECT_EQ(window.Handle(), uint32_t(::getpid()));

    EXPECT_EQ(FindWindowAndPost("Another caption", WM_TRAYNOTIFY, 0, WM_LBUTTONDBLCLK), 0u);
    EXPECT_EQ(FindWindowAndPost("Vorla Gaming Mouse", WM_TRAYNOTIFY, 0, WM_LBUTTONDBLCLK), window.Handle());
    Message msg;
    // The message reaches the recording target with the id, wParam and lParam that were posted.
    ASSERT_TRUE(target.WaitFirst(msg));
    EXPECT_EQ(msg.id, WM_TRAYNOTIFY);
    EXPECT_EQ(msg.wParam, 0u);
    EXPECT_EQ(msg.lParam, 515);

    // A caption can be published once at a time.
    InstanceWindow twin;
    EXPECT_FALSE(twin.Publish("Vorla Gaming Mouse", &target));

    // Withdrawing zeroes the handle and frees the caption for another publisher.
    window.Withdraw();
    EXPECT_EQ(window.Handle(), 0u);
    EXPECT_EQ(FindWindowAndPost("Vorla Gaming Mouse", WM_TRAYNOTIFY, 0, WM_LBUTTONDBLCLK), 0u);
    EXPECT_TRUE(twin.Publish("Vorla Gaming Mouse", &target)); // free again
}

TEST_F(SingleInstanceTest, AnEmptyCaptionIsACaptionToo) {
    RecordingTarget target;
    InstanceWindow window;
    ASSERT_TRUE(window.Publish("", &target));
    EXPECT_EQ(FindWindowAndPost("", WM_TRAYNOTIFY, 0, WM_LBUTTONDBLCLK), window.Handle());
    // Captions match exactly, so a single space does not match the empty caption.
    EXPECT_EQ(FindWindowAndPost(" ", WM_TRAYNOTIFY, 0, WM_LBUTTONDBLCLK), 0u);
}

TEST_F(SingleInstanceTest, ARuntimeFolderOpenToOthersIsNotUsed) {
    fs::permissions(dir, fs::perms::all); // world-writable: another user could plant files
    SingleInstanceLock lock;
    EXPECT_EQ(lock.Create("open folder"), SingleInstanceLock::Result::Created);
    // The lock still succeeds, but its file goes to a private folder elsewhere, so the open folder
    // stays empty.
    EXPECT_TRUE(fs::is_empty(dir)); // the private fallback folder holds it instead
}

} // namespace
