// Desktop mouse settings on Windows: SystemParametersInfo, which stores each
// setting in the user's profile and tells every window (WM_SETTINGCHANGE).
// All five settings apply:
//
//   double-click time    GetDoubleClickTime / SPI_SETDOUBLECLICKTIME (ms)
//   wheel scroll lines   SPI_GET/SETWHEELSCROLLLINES; WHEEL_PAGESCROLL is -1
//   acceleration         SPI_GET/SETMOUSE: threshold 1, threshold 2, acceleration
//   pointer speed        SPI_GET/SETMOUSESPEED (1..20)
//   mouse trails         SPI_GET/SETMOUSETRAILS (0 or 1: off)
#include "platform/SystemMouse.h"

#include "base/LogSink.h"
#include "platform/windows/Win32.h"

#include <climits>

namespace vorla {

namespace {

// Every setter passes these flags; every getter passes 0.
constexpr UINT kStore = SPIF_UPDATEINIFILE | SPIF_SENDCHANGE;

// Only names the action in the log line; an action not listed logs as the function's name.
const char* ActionName(UINT action) {
    switch (action) {
    case SPI_SETDOUBLECLICKTIME: return "SPI_SETDOUBLECLICKTIME";
    case SPI_GETWHEELSCROLLLINES: return "SPI_GETWHEELSCROLLLINES";
    case SPI_SETWHEELSCROLLLINES: return "SPI_SETWHEELSCROLLLINES";
    case SPI_GETMOUSE: return "SPI_GETMOUSE";
    case SPI_SETMOUSE: return "SPI_SETMOUSE";
    case SPI_GETMOUSESPEED: return "SPI_GETMOUSESPEED";
    case SPI_SETMOUSESPEED: return "SPI_SETMOUSESPEED";
    case SPI_GETMOUSETRAILS: return "SPI_GETMOUSETRAILS";
    case SPI_SETMOUSETRAILS: return "SPI_SETMOUSETRAILS";
    }
    return "SystemParametersInfo";
}

// Logs the failure with GetLastError, so each case can return this result directly.
bool Call(UINT action, UINT uiParam, void* pvParam, UINT flags) {
    if (::SystemParametersInfoW(action, uiParam, pvParam, flags)) return true;
    LogPrint("SystemMouse: %s failed (error %lu)", ActionName(action), ::GetLastError());
    return false;
}

class WindowsSystemMouse : public SystemMouseBackend {
public:
    bool Read(SystemMouseParam param, SystemMouseValue& value) override {
        // Slots a setting does not use stay 0.
        value = {0, 0, 0};
        switch (param) {
        case SystemMouseParam::DoubleClickTime:
            // GetDoubleClickTime has no failure result, so this read always succeeds.
            value[0] = int(::GetDoubleClickTime());
            return true;
        case SystemMouseParam::WheelScrollLines: {
            UINT lines = 0;
            if (!Call(SPI_GETWHEELSCROLLLINES, 0, &lines, 0)) return false;
            // The page-scroll value reads as -1; three lines read as 3.
            value[0] = lines == WHEEL_PAGESCROLL ? -1 : int(lines);
            return true;
        }
        case SystemMouseParam::Acceleration: {
            int mouse[3] = {};
            // SPI_GETMOUSE fills three ints in order: threshold 1, threshold 2, acceleration.
            if (!Call(SPI_GETMOUSE, 0, mouse, 0)) return false;
            value = {mouse[0], mouse[1], mouse[2]};
            return true;
        }
        case SystemMouseParam::PointerSpeed:
            // The speed is written straight into the first slot.
            return Call(SPI_GETMOUSESPEED, 0, &value[0], 0);
        case SystemMouseParam::MouseTrails:
            return Call(SPI_GETMOUSETRAILS, 0, &value[0], 0);
        }
        // Reached only for a value outside the enumeration.
        return false;
    }

    bool Write(SystemMouseParam param, const SystemMouseValue& value) override {
        switch (param) {
        case SystemMouseParam::DoubleClickTime:
            // A negative time is refused, since the system takes it as unsigned.
            return value[0] >= 0 && Call(SPI_SETDOUBLECLICKTIME, UINT(value[0]), nullptr, kStore);
        case SystemMouseParam::WheelScrollLines:
            // -1 stands for page scrolling; anything below it is refused.
            if (value[0] < -1) return false;
            return Call(SPI_SETWHEELSCROLLLINES, value[0] == -1 ? WHEEL_PAGESCROLL : UINT(value[0]), nullptr, kStore);
        case SystemMouseParam::Acceleration: {
            // SPI_SETMOUSE takes a pointer to three ints, so the values are copied in order,
            // unchecked.
            int mouse[3] = {value[0], value[1], value[2]};
            return Call(SPI_SETMOUSE, 0, mouse, kStore);
        }
        case SystemMouseParam::PointerSpeed: {
            // Clamped to the system's range 1..20: 0 becomes 1, 25 becomes 20, 10 stays 10.
            const int speed = value[0] < 1 ? 1 : value[0] > 20 ? 20 : value[0];
            // SPI_SETMOUSESPEED takes the speed itself in pvParam, not a pointer to it.
            return Call(SPI_SETMOUSESPEED, 0, reinterpret_cast<void*>(intptr_t(speed)), kStore);
        }
        case SystemMouseParam::MouseTrails:
            // A negative count is refused; 0 and 1 both turn trails off.
            return value[0] >= 0 && Call(SPI_SETMOUSETRAILS, UINT(value[0]), nullptr, kStore);
        }
        return false;
    }
};

} // namespace

std::unique_ptr<SystemMouseBackend> CreatePlatformSystemMouse() { return std::make_unique<WindowsSystemMouse>(); }

} // namespace vorla
