/*
 * Keeps each setting in maps keyed by parameter, beside per-parameter failure flags and a refusal
 * map. Every Read and Write is logged into one call list, which Writes() filters. A failed read is
 * logged with an empty value, and a failed write with the value it tried; the stored value then
 * stays.
 */
#include "platform/RecordingSystemMouse.h"

namespace vorla {

void RecordingSystemMouse::Set(SystemMouseParam param, const SystemMouseValue& value) { m_values[param] = value; }
void RecordingSystemMouse::FailReads(SystemMouseParam param) { m_failRead[param] = true; }
void RecordingSystemMouse::FailWrites(SystemMouseParam param) { m_failWrite[param] = true; }
void RecordingSystemMouse::Refuse(SystemMouseParam param, bool pageScrollOnly) { m_refused[param] = !pageScrollOnly; }

bool RecordingSystemMouse::Takes(SystemMouseParam param, const SystemMouseValue& value) const {
    const auto it = m_refused.find(param);
    // A parameter refused with pageScrollOnly still takes {3} but not {-1}, going by the value's
    // first element; one never refused takes everything.
    return it == m_refused.end() || (!it->second && value[0] != -1);
}

bool RecordingSystemMouse::Has(SystemMouseParam param) const { return m_values.count(param) != 0; }

SystemMouseValue RecordingSystemMouse::Get(SystemMouseParam param) const {
    auto it = m_values.find(param);
    return it == m_values.end() ? SystemMouseValue{} : it->second;
}

std::vector<RecordingSystemMouse::Call> RecordingSystemMouse::Writes() const {
    std::vector<Call> writes;
    for (const Call& c : m_calls)
        if (c.write) writes.push_back(c);
    return writes;
}

bool RecordingSystemMouse::Read(SystemMouseParam param, SystemMouseValue& value) {
    // operator[] adds a false flag for a parameter never flagged, which leaves the answer
    // unchanged.
    if (m_failRead[param] || !Has(param)) {
        m_calls.push_back(Call{false, param, {}});
        return false;
    }
    value = m_values[param];
    m_calls.push_back(Call{false, param, value});
    return true;
}

bool RecordingSystemMouse::Write(SystemMouseParam param, const SystemMouseValue& value) {
    m_calls.push_back(Call{true, param, value});
    // The call is logged before the failure check, so failed attempts also appear in Writes().
    if (m_failWrite[param]) return false;
    m_values[param] = value;
    return true;
}

const char* SystemMouseParamName(SystemMouseParam param) {
    switch (param) {
    case SystemMouseParam::DoubleClickTime: return "DoubleClickTime";
    case SystemMouseParam::WheelScrollLines: return "WheelScrollLines";
    case SystemMouseParam::Acceleration: return "Acceleration";
    case SystemMouseParam::PointerSpeed: return "PointerSpeed";
    case SystemMouseParam::MouseTrails: return "MouseTrails";
    }
    // Reached only for a value outside the listed cases.
    return "";
}

} // namespace vorla
