// Input reports through overlapped reads (quorvel.dll's Windows backend),
// shown on a named pipe opened for overlapped reading, which behaves like
// the HID device does towards ReadFile: a read stays pending until a report
// comes, its event is raised then, and the device going away fails it.
// (Wine has no HID devices; the reads are the same calls.)
#include "hidlib/WindowsOverlappedReader.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

using quorvel::OverlappedReader;

namespace {

class OverlappedReaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::wstring name = L"\\\\.\\pipe\\vorla-reports-" + std::to_wstring(::GetCurrentProcessId());
        server = win32::Handle(::CreateNamedPipeW(name.c_str(), PIPE_ACCESS_DUPLEX,
                                                  PIPE_TYPE_MESSAGE | PIPE_READMODE_MESSAGE, 1, 64, 64, 0, nullptr));
        ASSERT_TRUE(server);
        device = win32::Handle(::CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                             FILE_FLAG_OVERLAPPED, nullptr));
        ASSERT_TRUE(device);
    }
    void Send(const std::vector<uint8_t>& report) {
        DWORD written = 0;
        ASSERT_TRUE(::WriteFile(server.Get(), report.data(), DWORD(report.size()), &written, nullptr));
    }
    static bool Raised(HANDLE event, DWORD ms) { return ::WaitForSingleObject(event, ms) == WAIT_OBJECT_0; }

    win32::Handle server, device;
};

TEST_F(OverlappedReaderTest, AReportEndsThePendingRead) {
    OverlappedReader reader(device.Get(), 5);
    uint8_t buf[5] = {};
    EXPECT_EQ(reader.Read(buf, sizeof buf), 0); // pending
    EXPECT_FALSE(Raised(reader.Event(), 50));
    EXPECT_EQ(reader.Read(buf, sizeof buf), 0); // still the same read
    Send({7, 1, 3, 6, 0});
    ASSERT_TRUE(Raised(reader.Event(), 5000));
    ASSERT_EQ(reader.Read(buf, sizeof buf), 5);
    EXPECT_EQ(std::vector<uint8_t>(buf, buf + 5), (std::vector<uint8_t>{7, 1, 3, 6, 0}));

    // Reports that wait already are taken at once; a short buffer gets their start.
    EXPECT_EQ(reader.Read(buf, sizeof buf), 0);
    Send({7, 2, 1, 0, 0});
    Send({7, 9, 9, 9, 9});
    ASSERT_TRUE(Raised(reader.Event(), 5000));
    ASSERT_EQ(reader.Read(buf, sizeof buf), 5);
    EXPECT_EQ(buf[1], 2);
    uint8_t three[3] = {};
    EXPECT_EQ(reader.Read(three, sizeof three), 3);
    EXPECT_EQ(std::vector<uint8_t>(three, three + 3), (std::vector<uint8_t>{7, 9, 9}));
}

TEST_F(OverlappedReaderTest, ADeviceThatGoesAwayFailsTheRead) {
    OverlappedReader reader(device.Get(), 5);
    uint8_t buf[5] = {};
    EXPECT_EQ(reader.Read(buf, sizeof buf), 0);
    server.Reset(); // unplugged
    ASSERT_TRUE(Raised(reader.Event(), 5000));
    EXPECT_EQ(reader.Read(buf, sizeof buf), -1);
    EXPECT_EQ(errno, ENODEV);
}

TEST_F(OverlappedReaderTest, ClosingCancelsThePendingRead) {
    const auto start = std::chrono::steady_clock::now();
    {
        OverlappedReader reader(device.Get(), 5);
        uint8_t buf[5] = {};
        EXPECT_EQ(reader.Read(buf, sizeof buf), 0);
    } // no report ever comes: the read is cancelled, not waited for
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    // The device is free for the next reader.
    OverlappedReader next(device.Get(), 5);
    uint8_t buf[5] = {};
    EXPECT_EQ(next.Read(buf, sizeof buf), 0);
    Send({7, 1, 0, 0, 0});
    ASSERT_TRUE(Raised(next.Event(), 5000));
    EXPECT_EQ(next.Read(buf, sizeof buf), 5);
}

} // namespace
