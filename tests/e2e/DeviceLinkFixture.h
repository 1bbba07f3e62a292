// End-to-end fixture: a private virtual mouse, the real HID access library
// loaded by the device link, a configuration loaded through the reader, and
// recorded dialogs and desktop settings.
#pragma once

#include "config/AppConfig.h"
#include "config/SensorCfg.h"
#include "device/DeviceState.h"
#include "device/USBDriver.h"
#include "macro/MacroList.h"
#include "platform/Message.h"
#include "platform/RecordingDialogs.h"
#include "platform/RecordingSystemMouse.h"
#include "platform/SystemMouse.h"
#include "tests/support/DeviceConfig.h"
#include "tests/support/VmouseProcess.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <memory>
#include <mutex>
#include <unistd.h>

namespace testsupport {

// A window stand-in that receives posted messages.
class Inbox : public vorla::MessageTarget {
public:
    Inbox() { vorla::RegisterMessageTarget(this); }
    ~Inbox() override { vorla::UnregisterMessageTarget(this); }
    void deliver(const vorla::Message& msg) override {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_messages.push_back(msg);
        m_cv.notify_all();
    }
    // The next message, waiting up to `ms`; false when none came.
    bool Next(vorla::Message& msg, int ms = 3000) {
        std::unique_lock<std::mutex> lock(m_mutex);
        if (!m_cv.wait_for(lock, std::chrono::milliseconds(ms), [this] { return !m_messages.empty(); })) return false;
        msg = m_messages.front();
        m_messages.pop_front();
        return true;
    }
    std::vector<vorla::Message> All() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return {m_messages.begin(), m_messages.end()};
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_cv;
    std::deque<vorla::Message> m_messages;
};

class DeviceLinkTest : public ::testing::Test {
protected:
    void SetUp() override {
        char dir[] = "/tmp/vorla-nosysfs-XXXXXX";
        m_sysfs = ::mkdtemp(dir);
        ::setenv("QUORVEL_SYSFS", m_sysfs.c_str(), 1); // no real devices take part
        vm = std::make_unique<VmouseProcess>();
        ASSERT_TRUE(vm->Ready());
        vorla::SetDialogs(&dialogs);
        vorla::SetSystemMouse(&desktop);
        vorla::MacroList().Clear();
        vorla::g_bRestore = false;
        vorla::g_nCurDpiLevel = -1;
        vorla::g_nCurMode = -1;
    }
    void TearDown() override {
        driver.reset();
        vm.reset();
        vorla::MacroList().Clear();
        vorla::SetDialogs(nullptr);
        vorla::SetSystemMouse(nullptr);
        ::unsetenv("QUORVEL_SYSFS");
        ::rmdir(m_sysfs.c_str());
    }

    // Loads the configuration and a device link with the real library.
    void Start(const std::string& opt, const std::string& sensors = SensorSection(), int sensorId = 0x3050,
               vorla::HWND window = nullptr) {
        LoadDeviceConfig(opt, sensors, sensorId);
        dialogs.Clear();
        driver = std::make_unique<vorla::CUSBDriver>();
        ASSERT_TRUE(driver->Load(window, VORLA_BIN_DIR "/libquorvel.so"));
    }

    std::vector<std::string> BoxTexts() const {
        std::vector<std::string> out;
        for (const auto& b : dialogs.Boxes()) out.push_back(b.text);
        return out;
    }

    std::unique_ptr<VmouseProcess> vm;
    std::unique_ptr<vorla::CUSBDriver> driver;
    vorla::RecordingDialogs dialogs;
    vorla::RecordingSystemMouse desktop;

private:
    std::string m_sysfs;
};

} // namespace testsupport
