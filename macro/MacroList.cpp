/*
 * Makes macro ids and new records and keeps the process-wide MacroList, a vector of owned records
 * searched linearly in insertion order. MakeNewMacroId checks against MacroList, so an id is
 * unique only among records already added there.
 */
#include "macro/MacroList.h"

#include "macro/MacroCodec.h"
#include "macro/MacroLimits.h"
#include "platform/Clock.h"

namespace vorla {

uint32_t MacroIdFromTime(unsigned hour, unsigned minute, unsigned second, unsigned millisecond) {
    // Minute and second fit six bits each and the millisecond eight, so the fields never overlap;
    // 14:05:07.300 gives (14 << 20) | (5 << 14) | (7 << 8) | 44 = 14763820.
    return ((hour % 16) << 20) | (minute << 14) | (second << 8) | (millisecond % 256);
}

uint32_t MakeNewMacroId() {
    // The 20 ms sleep comes before each read of the clock, so two calls in a row see different
    // times; the loop ends only on an id no listed record holds.
    for (;;) {
        SleepMs(20);
        const LocalTime t = GetLocalTime();
        const uint32_t id = MacroIdFromTime(t.hour, t.minute, t.second, t.millisecond);
        if (!MacroList().FindById(id)) return id;
    }
}

MacroRecord NewMacroRecord(const std::string& name) {
    MacroRecord r{};
    r.dwMagicNumber = MacroMagic;
    r.dwID = MakeNewMacroId();
    r.bAutoDelay = 1;
    r.dwLoopMode = 0;
    SetMacroName(r, name);
    r.wLoopCount = 1;
    return r;
}

MacroRecord* MacroListType::Add(const MacroRecord& record) { return Add(std::make_unique<MacroRecord>(record)); }

// The record stays where it is on the heap when the vector grows, so the returned pointer holds
// until RemoveById or Clear drops it.
MacroRecord* MacroListType::Add(std::unique_ptr<MacroRecord> record) {
    m_records.push_back(std::move(record));
    return m_records.back().get();
}

MacroRecord* MacroListType::FindById(uint32_t id) {
    for (auto& r : m_records)
        if (r->dwID == id) return r.get();
    return nullptr;
}

const MacroRecord* MacroListType::FindById(uint32_t id) const {
    for (const auto& r : m_records)
        if (r->dwID == id) return r.get();
    return nullptr;
}

// Removes only the first record with the id; an absent id changes nothing.
void MacroListType::RemoveById(uint32_t id) {
    for (auto it = m_records.begin(); it != m_records.end(); ++it) {
        if ((*it)->dwID == id) {
            m_records.erase(it);
            return;
        }
    }
}

int MacroListType::FirstFreeBufferId() const {
    for (int id = 1; id <= kDeviceMacroBuffers; ++id) {
        bool taken = false;
        for (const auto& r : m_records)
            if (r->Macro_Buffer_ID == uint32_t(id)) {
                taken = true;
                break;
            }
        if (!taken) return id;
    }
    return -1;
}

MacroListType& MacroList() {
    static MacroListType list;
    return list;
}

// Example: a key of kMouseLeft + 2 with a mask of 0b011 has bit 2 clear, so the record is
// unsupported; entries after the first zero key are never checked.
bool CheckSupportedKeys(const MacroRecord& record, int msKeyMask) {
    for (int i = 0; i < kMacroEventSlots; ++i) {
        const uint16_t key = record.Events[i].wKey;
        if (key == 0) break;
        if (key >= kMouseLeft && key <= kMouseWheelDown && !(msKeyMask & (1 << (key - kMouseLeft)))) return true;
    }
    return false;
}

} // namespace vorla
