// CUSBDriver, the device link: loads the HID access library, finds the
// mouse and opens its four interfaces, and carries the feature transfers.
#pragma once

#include "device/DeviceAccess.h"
#include "device/DeviceListener.h"
#include "device/HidLibrary.h"
#include "platform/Message.h"

#include <chrono>
#include <cstddef>
#include <cstdint>

namespace vorla {

constexpr size_t kReportBufferSize = 2048;
constexpr size_t kModeReportLength = 8;
constexpr size_t kMatrixDataLength = 1151;
constexpr uint8_t kReportGeneral = 4;
constexpr uint8_t kReportMatrix = 6;
constexpr uint8_t kReportEvent = 7;
constexpr uint8_t kReportMode = 8;

// Length of the General block: 153 bytes, 175 for firmware family 15.
size_t GeneralDataLength();

class CUSBDriver {
public:
    CUSBDriver();
    ~CUSBDriver(); // ClearHandle, stop the listener, unload the library
    CUSBDriver(const CUSBDriver&) = delete;
    CUSBDriver& operator=(const CUSBDriver&) = delete;

    // Remembers the window to notify, loads the library and starts the
    // listener. False after "load dll failed." (no listener then).
    bool Load(HWND window, const char* libraryFile = kHidLibraryFile);
    bool Loaded() const { return m_lib.Loaded(); }
    // The listener's stop step (main window destruction).
    void StopListener() { m_listener.Stop(); }

    // Number of interfaces with the General block's length for the
    // configured VID and PID (two or more: two mice).
    int Count();
    // 1 found and accepted, 0 not found, -1 refused (identity or sensor).
    int FindDev();
    // After FindDev returned 0: a device node of the mouse that could not be
    // opened for lack of access rights (error 0 when none was refused).
    const AccessDenial& AccessDenied() const { return m_denied; }
    int FindHIDDevice() { return FindDev(); }
    void ClearHandle();

    bool SendCommand(uint8_t reportId, size_t length, const uint8_t* data, QuorvelHandle handle);
    bool GetCommand(uint8_t reportId, size_t length, uint8_t* destination, QuorvelHandle handle);
    bool GetMode(uint8_t out[kModeReportLength]);
    bool SetMode(int mode, const uint8_t* level, uint32_t rate1, uint32_t rate2, uint32_t rate3, bool restore);

    bool IsOpen() const { return m_hDevice != nullptr; }
    QuorvelHandle m_hDevice = nullptr;  // key matrix, report 6
    QuorvelHandle m_hGeneral = nullptr; // General block, report 4
    QuorvelHandle m_hMode = nullptr;    // mode report, report 8
    // g_hNotify, the event interface (report 7), lives with the listener.
    QuorvelHandle NotifyHandle() const { return m_listener.Handle(); }

    // System error of the last failed transfer.
    int LastError() const { return m_lastError; }
    // After a transfer the mouse did not answer in time: how long it was
    // waited for, in whole seconds; 0 after any other result.
    // Such a transfer is not tried again: a mouse that stopped answering
    // fails the write at its first time limit.
    int TimedOutAfter() const { return m_timedOutAfter; }

private:
    // After a failed transfer begun at `start`: whether it timed out (noted).
    bool NoteTimeout(std::chrono::steady_clock::time_point start);
    QuorvelHandle Open(const wchar_t* match, QuorvelFilter filter, int debugLevel);
    void Close(QuorvelHandle& handle);

    // Notes in m_denied the first node the library could not open for lack
    // of access rights since FindDev began.
    void NoteAccessError();

    HidLibrary m_lib;
    DeviceListener m_listener{m_lib};
    int m_lastError = 0;
    int m_timedOutAfter = 0;
    AccessDenial m_denied;
};

} // namespace vorla
