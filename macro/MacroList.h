// Macro ids, new records and MacroList: the process-wide list of every macro
// the program knows, in the order they were added. It owns one copy of each
// record; lookups by id find the first record with that id.
#pragma once

#include "macro/MacroRecord.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vorla {

// A 24-bit time-of-day id: waits 20 ms, then
// ((hour % 16) << 20) | (minute << 14) | (second << 8) | (millisecond % 256).
// An id that some record of MacroList already carries is made again, so a
// button never plays another macro than the one it was given.
uint32_t MakeNewMacroId();

// The time-of-day formula alone (no wait, no uniqueness check).
uint32_t MacroIdFromTime(unsigned hour, unsigned minute, unsigned second, unsigned millisecond);

// A new record: magic, fresh id, auto-delay on, repeat once, the name cut to
// 39 characters, no events.
MacroRecord NewMacroRecord(const std::string& name);

class MacroListType {
public:
    // Stores a copy and returns it.
    MacroRecord* Add(const MacroRecord& record);
    // Stores this one (not null) and returns it.
    MacroRecord* Add(std::unique_ptr<MacroRecord> record);
    MacroRecord* FindById(uint32_t id);
    const MacroRecord* FindById(uint32_t id) const;
    void RemoveById(uint32_t id);
    size_t Count() const { return m_records.size(); }
    void Clear() { m_records.clear(); }

    // Lowest buffer number 1..8 that no record's Macro_Buffer_ID holds; -1
    // when all eight are taken.
    int FirstFreeBufferId() const;

    // Iteration in list order.
    std::vector<std::unique_ptr<MacroRecord>>::const_iterator begin() const { return m_records.begin(); }
    std::vector<std::unique_ptr<MacroRecord>>::const_iterator end() const { return m_records.end(); }

private:
    std::vector<std::unique_ptr<MacroRecord>> m_records;
};

// The process-wide list.
MacroListType& MacroList();


// True when the record holds a key the product does not support: a mouse
// action code 240..246 whose bit in `msKeyMask` (MacroHasMsKey) is clear.
// The walk stops at the first entry with key 0.
bool CheckSupportedKeys(const MacroRecord& record, int msKeyMask);

} // namespace vorla
