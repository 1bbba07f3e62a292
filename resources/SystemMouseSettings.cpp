#include "resources/SystemMouseSettings.h"

#include "platform/SystemMouse.h"
#include "profile/ProfileRecord.h"

namespace vorla {

namespace {

bool CompareThenSet(SystemMouseParam param, const SystemMouseValue& wanted, bool compareAll) {
    SystemMouseBackend& backend = SystemMouse();
    if (!backend.Takes(param, wanted)) return false; // the desktop has no such setting
    SystemMouseValue current{};
    bool same = backend.Read(param, current);
    if (same) same = compareAll ? current == wanted : current[0] == wanted[0];
    if (same) return false;
    backend.Write(param, wanted);
    return true;
}

} // namespace

int ApplySystemMouseSettings(const int32_t (&values)[5]) {
    int written = 0;
    written += CompareThenSet(SystemMouseParam::DoubleClickTime, {values[kDoubleClickTime], 0, 0}, false);
    written += CompareThenSet(SystemMouseParam::WheelScrollLines, {values[kWheelLines], 0, 0}, false);
    const SystemMouseValue accel =
        values[kEnhancePrecision] ? SystemMouseValue{6, 10, 1} : SystemMouseValue{0, 0, 0};
    written += CompareThenSet(SystemMouseParam::Acceleration, accel, true);
    written += CompareThenSet(SystemMouseParam::PointerSpeed, {values[kPointerSpeed], 0, 0}, false);
    written += CompareThenSet(SystemMouseParam::MouseTrails, {values[kMouseTrails], 0, 0}, false);
    return written;
}

} // namespace vorla
