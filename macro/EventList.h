// The event list of the macro page: the editable working copy of one
// macro's events, kept as leaf items of a TreeModel. Each item's node kind
// is the event kind (1 press, 0 release, 2 pause) and its data the key code
// or the pause in milliseconds.
#pragma once

#include "macro/MacroLimits.h"
#include "macro/MacroRecord.h"
#include "macro/TreeModel.h"

#include <cstdint>
#include <string>

namespace vorla {

enum EventKind : uint32_t { kEventRelease = 0, kEventPress = 1, kEventPause = 2 };

constexpr uint32_t kClickPauseMs = 50;   // pause inside inserted clicks and keys

class EventList {
public:
    explicit EventList(TreeModel& model) : m_model(model) {}

    // Pictures of the three kinds (skin files; empty: none).
    std::string pressPicture, releasePicture, pausePicture;
    // cfg.ini settings.
    bool insertBefore = true;
    uint32_t minDelay = 10;
    int macProtocol = 1;

    TreeModel& Model() { return m_model; }

    // Empties the list and lists the record's events (at most 32 entries).
    void Show(const MacroRecord& record);
    void Clear() { m_model.DeleteAll(); }

    // Drops everything before the first press and merges neighbours: two
    // pauses add up, a repeated press or release of the same key goes.
    void CleanUp();

    // Cleans up, then stores at most 90 key entries into record.Events, each
    // with the pause that follows it. A key code 0 is logged ("Capture
    // keycode=0") and, with the log on, shown in a "Warning" box.
    void Store(MacroRecord& record);

    // Estimated device bytes: 4, plus 2 per key item, plus 2 per pause longer
    // than the long pause (1270 ms, or 127 ms with macro protocol 2).
    int SizeEstimate() const;
    bool IsFull() const { return SizeEstimate() >= int(kMacroBufferSize); }

    // Appends an item at the end (the recorder).
    TreeItem Append(EventKind kind, uint32_t value);

    // Insertions relative to the selected event (before it with insertBefore,
    // after it otherwise), or appended when no event is selected.
    void InsertClick(uint8_t actionCode, bool autoDelay); // 0xF0..0xF4
    void InsertScroll(uint8_t actionCode);                 // 0xF5 up, 0xF6 down
    void InsertKey(uint8_t keyCode, bool press);           // with a click pause when an event is selected
    void InsertPause(uint32_t ms);                         // raised to minDelay

    // Edits of the selected item. Return false when nothing changed.
    bool EditPause(uint32_t ms); // clamped to minDelay .. 25627
    bool EditKey(uint8_t keyCode);
    bool DeleteSelected();

    static std::string ItemText(EventKind kind, uint32_t value);

    // The key code a capture result stands for: its key, else the first
    // modifier in the order Ctrl, Shift, Alt, Win as its left-hand code
    // (162, 160, 164, 91); 0 when there is neither.
    static uint8_t KeyFromCapture(uint32_t captureResult);

private:
    TreeItem Put(EventKind kind, uint32_t value, TreeItem& anchor, bool& before);
    const std::string& Picture(EventKind kind) const;

    TreeModel& m_model;
};

} // namespace vorla
