/*
 * Pushes a profile's five mouse values to the desktop through the platform mouse backend. Each
 * setting is read first and written only when the read fails or the value differs. A separate
 * helper maps a setting back to the label key used when telling the user which settings failed.
 */
#include "resources/SystemMouseSettings.h"

#include "platform/SystemMouse.h"
#include "record/ProfileRecord.h"

namespace vorla {

namespace {

bool CompareThenSet(SystemMouseParam param, const SystemMouseValue& wanted, bool compareAll,
                    std::vector<SystemMouseParam>* failed) {
    SystemMouseBackend& backend = SystemMouse();
    if (!backend.Takes(param, wanted)) return false; // the desktop has no such setting
    SystemMouseValue current{};
    bool same = backend.Read(param, current);
    // Single-value settings compare only the first slot, while acceleration compares all three. A
    // failed read leaves same false, which forces a write.
    if (same) same = compareAll ? current == wanted : current[0] == wanted[0];
    if (same) return false;
    if (!backend.Write(param, wanted) && failed) failed->push_back(param);
    // True means a write was attempted, whether or not it succeeded, so the count in
    // ApplySystemMouseSettings includes failed writes. False means skipped or already equal.
    return true;
}

} // namespace

int ApplySystemMouseSettings(const int32_t (&values)[5], std::vector<SystemMouseParam>* failed) {
    int written = 0;
    written += CompareThenSet(SystemMouseParam::DoubleClickTime, {values[kDoubleClickTime], 0, 0}, false, failed);
    written += CompareThenSet(SystemMouseParam::WheelScrollLines, {values[kWheelLines], 0, 0}, false, failed);
    const SystemMouseValue accel =
        values[kEnhancePrecision] ? SystemMouseValue{6, 10, 1} : SystemMouseValue{0, 0, 0};
    written += CompareThenSet(SystemMouseParam::Acceleration, accel, true, failed);
    written += CompareThenSet(SystemMouseParam::PointerSpeed, {values[kPointerSpeed], 0, 0}, false, failed);
    written += CompareThenSet(SystemMouseParam::MouseTrails, {values[kMouseTrails], 0, 0}, false, failed);
    return written;
}

const char* SystemMouseParamTextKey(SystemMouseParam param, const SystemMouseValue& value) {
    switch (param) {
    case SystemMouseParam::DoubleClickTime: return "tc_adv_str1";
    case SystemMouseParam::PointerSpeed: return "tc_adv_str2";
    // Negative scroll lines (-1, one page per notch) get their own label; zero or more share the
    // other.
    case SystemMouseParam::WheelScrollLines: return value[0] < 0 ? "tc_adv_str4" : "tc_adv_str3";
    case SystemMouseParam::Acceleration: return "tc_adv_str5";
    case SystemMouseParam::MouseTrails: return "";
    }
    return "";
}

} // namespace vorla
