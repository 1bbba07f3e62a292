// The data folder's lock: one holder at a time, a bounded wait with a
// message that says who waits for what, and a folder it cannot be made in.
#include "app/DataFolderLock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

namespace fs = std::filesystem;

namespace vorla {
namespace {

TEST(DataFolderLock, OneHolderAtATime) {
    const fs::path dir = fs::temp_directory_path() / "vorla-lock-test";
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string folder = dir.string() + "/";
    {
        DataFolderLock first(folder);
        ASSERT_TRUE(first.Held()) << first.Failure();
        const auto start = std::chrono::steady_clock::now();
        DataFolderLock second(folder, 200);
        EXPECT_FALSE(second.Held());
        EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(200));
        EXPECT_NE(second.Failure().find("another Vorla program"), std::string::npos) << second.Failure();
        EXPECT_NE(second.Failure().find(kDataFolderLockFile), std::string::npos) << second.Failure();
    }
    // Given back: the next one takes it at once, also while the first is let
    // go by another thread during the wait.
    auto held = std::make_unique<DataFolderLock>(folder);
    ASSERT_TRUE(held->Held());
    std::thread release([&held] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        held.reset();
    });
    {
        DataFolderLock waiting(folder, 5000);
        release.join();
        EXPECT_TRUE(waiting.Held()) << waiting.Failure();
    }
    fs::remove_all(dir); // (an open lock file could not be removed on Windows)
}

TEST(DataFolderLock, AFolderThatIsNotThere) {
    DataFolderLock lock("/nonexistent-vorla-folder/", 100);
    EXPECT_FALSE(lock.Held());
    EXPECT_NE(lock.Failure().find("cannot lock /nonexistent-vorla-folder/.vorla.lock"), std::string::npos)
        << lock.Failure();
}

} // namespace
} // namespace vorla
