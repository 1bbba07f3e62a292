// The start with the session on Windows: a value of the user's Run key,
// written, read back (also as the raw value Windows reads), removed; a value
// the Task Manager turned off counts as off until it is turned on again.
#include "platform/SessionStart.h"
#include "platform/windows/Win32.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace vorla;

namespace {

const wchar_t* const kRun = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
const wchar_t* const kApproved = L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\StartupApproved\\Run";

// The raw text of a Run value; empty when there is none.
std::wstring RunValue(const std::wstring& name) {
    wchar_t buf[1024] = {};
    DWORD size = sizeof(buf);
    if (::RegGetValueW(HKEY_CURRENT_USER, kRun, name.c_str(), RRF_RT_REG_SZ, nullptr, buf, &size) != ERROR_SUCCESS)
        return {};
    return buf;
}

// Marks the value as the Task Manager does when the user turns it off.
void TurnOffInTaskManager(const std::wstring& name) {
    HKEY k = nullptr;
    ASSERT_EQ(::RegCreateKeyExW(HKEY_CURRENT_USER, kApproved, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &k, nullptr),
              ERROR_SUCCESS);
    const BYTE off[12] = {3, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8};
    EXPECT_EQ(::RegSetValueExW(k, name.c_str(), 0, REG_BINARY, off, sizeof(off)), ERROR_SUCCESS);
    ::RegCloseKey(k);
}

class SessionStartWindows : public ::testing::Test {
protected:
    // A name of the test's own in the run's own prefix.
    const std::string name = "VorlaTest" + std::to_string(::GetCurrentProcessId()) + " \xC3\x85";
    const std::wstring wname = win32::Wide(name);
    void TearDown() override {
        std::string error;
        RemoveSessionStart(name, error);
    }
};

TEST_F(SessionStartWindows, WrittenReadBackRemoved) {
    EXPECT_EQ(SessionStartPlace(name), "HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Run\\" + name);
    EXPECT_TRUE(SessionStartCommand(name).empty());
    const StartCommand command{"C:/Program Files/Vorla \xE9\xBC\xA0/vorla.exe", kTrayArgument};
    std::string error;
    ASSERT_TRUE(SetSessionStart(name, "Vorla Gaming Mouse", command, error)) << error;
    // Windows runs it as it stands: the program's path in quotes, with its own separators.
    EXPECT_EQ(RunValue(wname), L"\"C:\\Program Files\\Vorla \x9F20\\vorla.exe\" --tray")
        << win32::Narrow(RunValue(wname).c_str());
    EXPECT_EQ(SessionStartCommand(name), command);

    ASSERT_TRUE(RemoveSessionStart(name, error)) << error;
    EXPECT_EQ(RunValue(wname), L"");
    EXPECT_TRUE(SessionStartCommand(name).empty());
    EXPECT_TRUE(RemoveSessionStart(name, error)) << "no value is no error: " << error;
}

TEST_F(SessionStartWindows, TurnedOffInTheTaskManager) {
    const StartCommand command{"C:/Vorla/vorla.exe", kTrayArgument};
    std::string error;
    ASSERT_TRUE(SetSessionStart(name, "Vorla", command, error)) << error;
    TurnOffInTaskManager(wname);
    EXPECT_TRUE(SessionStartCommand(name).empty());
    EXPECT_NE(RunValue(wname), L""); // still there, but off
    ASSERT_TRUE(SetSessionStart(name, "Vorla", command, error)) << error;
    EXPECT_EQ(SessionStartCommand(name), command);
}

} // namespace
