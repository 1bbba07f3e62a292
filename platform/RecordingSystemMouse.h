// A SystemMouseBackend that keeps the settings in memory and records every
// read and write in order. Tests install it with SetSystemMouse().
#pragma once

#include "platform/SystemMouse.h"

#include <map>
#include <string>
#include <vector>

namespace vorla {

class RecordingSystemMouse : public SystemMouseBackend {
public:
    struct Call {
        bool write;
        SystemMouseParam param;
        SystemMouseValue value; // the value written, or the value a read returned
    };

    // The current value of a setting; reads of a setting never set fail.
    void Set(SystemMouseParam param, const SystemMouseValue& value);
    // Reads (or writes) of `param` fail from now on.
    void FailReads(SystemMouseParam param);
    void FailWrites(SystemMouseParam param);
    // The desktop has no setting for `param` (with `pageScrollOnly`: only
    // for the wheel's -1, one page per notch).
    void Refuse(SystemMouseParam param, bool pageScrollOnly = false);

    bool Has(SystemMouseParam param) const;
    SystemMouseValue Get(SystemMouseParam param) const;
    const std::vector<Call>& Calls() const { return m_calls; }
    std::vector<Call> Writes() const;
    void ClearCalls() { m_calls.clear(); }

    bool Read(SystemMouseParam param, SystemMouseValue& value) override;
    bool Write(SystemMouseParam param, const SystemMouseValue& value) override;
    bool Takes(SystemMouseParam param, const SystemMouseValue& value) const override;

private:
    std::map<SystemMouseParam, SystemMouseValue> m_values;
    std::map<SystemMouseParam, bool> m_failRead, m_failWrite;
    std::map<SystemMouseParam, bool> m_refused; // true: every value; false: only -1
    std::vector<Call> m_calls;
};

// "DoubleClickTime" etc., for messages and test output.
const char* SystemMouseParamName(SystemMouseParam param);

} // namespace vorla
