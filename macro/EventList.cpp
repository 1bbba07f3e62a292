/*
 * Keeps a macro's events as a flat list of press, release and pause leaves in m_model, each
 * holding its kind and value. Show fills the list from a MacroRecord, the Insert and Edit calls
 * change it around the selection, and Store cleans it and packs it back, joining each key with the
 * pause after it.
 */
#include "macro/EventList.h"

#include "app/Log.h"
#include "app/TextTable.h"
#include "keys/KeyNames.h"
#include "platform/UserDialogs.h"

namespace vorla {

namespace {

// A missing node counts as a pause, and its value as 0.
uint32_t ItemKind(const TreeModel& m, TreeItem item) {
    const TreeNode* n = m.Node(item);
    return n ? n->kind : kEventPause;
}

uint32_t ItemValue(const TreeModel& m, TreeItem item) {
    const TreeNode* n = m.Node(item);
    return n ? n->data : 0;
}

} // namespace

std::string EventList::ItemText(EventKind kind, uint32_t value) {
    // A pause shows its milliseconds, 250 as "250 ms"; key items show a wheel text or the name of
    // the low byte.
    if (kind == kEventPause) return std::to_string(value) + " ms";
    switch (value) {
    case kMouseWheelUp: return Text("tc_scrollup");
    case kMouseWheelDown: return Text("tc_scrolldown");
    default: return KeyName(value & 0xFF);
    }
}

const std::string& EventList::Picture(EventKind kind) const {
    // Any kind but press and release gets the pause picture.
    switch (kind) {
    case kEventPress: return pressPicture;
    case kEventRelease: return releasePicture;
    default: return pausePicture;
    }
}

TreeItem EventList::Append(EventKind kind, uint32_t value) {
    return m_model.AppendLeaf(ItemText(kind, value), Picture(kind), value, kind);
}

void EventList::Show(const MacroRecord& record) {
    m_model.DeleteAll();
    // Stops at the first event with neither key nor delay; each event gives a key item, then a
    // pause item when it has a delay, so {wKey 0x41, wDown 1, dwDelay 50} gives an "A" press and
    // "50 ms".
    for (int i = 0; i < kEventsShown; ++i) {
        const MacroEvent& e = record.Events[i];
        if (e.wKey == 0 && e.dwDelay == 0) break;
        if (e.wKey != 0) Append(e.wDown ? kEventPress : kEventRelease, e.wKey);
        if (e.dwDelay != 0) Append(kEventPause, e.dwDelay);
    }
}

void EventList::CleanUp() {
    // Items are dropped from the front until a press leads; a list with no press ends empty.
    const auto& items = m_model.Children(kTreeRoot);
    while (!items.empty() && ItemKind(m_model, items.front()) != kEventPress) m_model.DeleteItem(items.front());

    size_t i = 0;
    while (i + 1 < items.size()) {
        const TreeItem cur = items[i];
        const TreeItem next = items[i + 1];
        const uint32_t kc = ItemKind(m_model, cur), kn = ItemKind(m_model, next);
        // Two pauses in a row merge into the first: 100 ms and 40 ms give one 140 ms item.
        if (kc == kEventPause && kn == kEventPause) {
            const uint32_t sum = ItemValue(m_model, cur) + ItemValue(m_model, next);
            m_model.SetItemData(cur, sum);
            m_model.SetItemText(cur, ItemText(kEventPause, sum));
            m_model.DeleteItem(next);
            ++i; // the pass goes on with the item after the removed one
        } else if (kc == kn && kc != kEventPause && ItemValue(m_model, cur) == ItemValue(m_model, next)) {
            // A second identical press or release of the same value is dropped.
            m_model.DeleteItem(next);
            ++i;
        } else {
            ++i;
        }
    }
}

void EventList::Store(MacroRecord& record) {
    CleanUp();
    // Every slot is cleared first, so no older event is left past the new ones.
    for (auto& e : record.Events) e = MacroEvent{};
    const auto items = m_model.Children(kTreeRoot);
    int stored = 0;
    for (size_t i = 0; i < items.size(); ++i) {
        const uint32_t kind = ItemKind(m_model, items[i]);
        // Pauses not right after a key are skipped, as are keys beyond kEventsStored.
        if (kind == kEventPause) continue;
        if (stored >= kEventsStored) continue;
        MacroEvent& e = record.Events[stored];
        e.wKey = uint16_t(ItemValue(m_model, items[i]) & 0xFF);
        e.wDown = kind == kEventPress ? 1 : 0;
        // A pause right after a key becomes that event's delay and is consumed with it.
        if (i + 1 < items.size() && ItemKind(m_model, items[i + 1]) == kEventPause) {
            e.dwDelay = ItemValue(m_model, items[i + 1]);
            ++i;
        }
        if (e.wKey == 0) {
            LogPrint("Capture keycode=0");
            if (LogLevel() != 0) Dialogs().SystemBox("Capture keycode=0", "Warning");
        }
        ++stored;
    }
}

int EventList::SizeEstimate() const {
    // 4 bytes, 2 per key item and 2 per pause above longPause: with macProtocol 2, press, 200 ms,
    // release gives 10, and a 100 ms pause adds nothing.
    const uint32_t longPause = macProtocol == 2 ? 127 : 1270;
    int size = 4;
    for (TreeItem item : m_model.Children(kTreeRoot)) {
        const uint32_t kind = ItemKind(m_model, item);
        if (kind != kEventPause)
            size += 2;
        else if (ItemValue(m_model, item) > longPause)
            size += 2;
    }
    return size;
}

TreeItem EventList::Put(EventKind kind, uint32_t value, TreeItem& anchor, bool& before) {
    const std::string text = ItemText(kind, value);
    // With no anchor, the item goes to the end of the list.
    if (anchor == kTreeNone) return m_model.AppendLeaf(text, Picture(kind), value, kind);
    // Inserting before keeps the anchor, so successive items line up before it in call order:
    // press, pause, release put before S give press, pause, release, S.
    const TreeItem item = m_model.InsertLeafNextTo(anchor, before, Picture(kind), text, value, kind);
    if (!before) anchor = item; // the next item goes right after this one
    return item;
}

void EventList::InsertClick(uint8_t code, bool autoDelay) {
    TreeItem anchor = m_model.Selected();
    bool before = insertBefore;
    Put(kEventPress, code, anchor, before);
    // The optional kClickPauseMs pause sits between press and release of the same code.
    if (autoDelay) Put(kEventPause, kClickPauseMs, anchor, before);
    Put(kEventRelease, code, anchor, before);
}

void EventList::InsertScroll(uint8_t code) {
    TreeItem anchor = m_model.Selected();
    bool before = insertBefore;
    // A single item: wheel up is stored as a release, any other code as a press.
    Put(code == kMouseWheelUp ? kEventRelease : kEventPress, code, anchor, before);
}

void EventList::InsertKey(uint8_t keyCode, bool press) {
    TreeItem anchor = m_model.Selected();
    bool before = insertBefore;
    // Without a selection the key is appended alone, with no pause.
    if (anchor == kTreeNone) {
        Put(press ? kEventPress : kEventRelease, keyCode, anchor, before);
        return;
    }
    // Before the selection: pause, key, selection. After it: selection, key, pause.
    if (before) {
        Put(kEventPause, kClickPauseMs, anchor, before);
        Put(press ? kEventPress : kEventRelease, keyCode, anchor, before);
    } else {
        Put(press ? kEventPress : kEventRelease, keyCode, anchor, before);
        Put(kEventPause, kClickPauseMs, anchor, before);
    }
}

void EventList::InsertPause(uint32_t ms) {
    // Only raised to minDelay; unlike EditPause there is no upper clamp.
    if (ms < minDelay) ms = minDelay;
    TreeItem anchor = m_model.Selected();
    bool before = insertBefore;
    Put(kEventPause, ms, anchor, before);
}

bool EventList::EditPause(uint32_t ms) {
    const TreeItem item = m_model.Selected();
    // Only a selected pause can be edited; the new value is clamped into minDelay..kMaxPauseMs.
    if (item == kTreeNone || ItemKind(m_model, item) != kEventPause) return false;
    if (ms < minDelay) ms = minDelay;
    if (ms > kMaxPauseMs) ms = kMaxPauseMs;
    m_model.SetItemData(item, ms);
    m_model.SetItemText(item, ItemText(kEventPause, ms));
    return true;
}

bool EventList::EditKey(uint8_t keyCode) {
    const TreeItem item = m_model.Selected();
    // Pauses and code 0 are refused; the item keeps its kind and takes the new code.
    if (item == kTreeNone || ItemKind(m_model, item) == kEventPause || keyCode == 0) return false;
    const auto kind = EventKind(ItemKind(m_model, item));
    m_model.SetItemData(item, keyCode);
    m_model.SetItemText(item, ItemText(kind, keyCode));
    return true;
}

bool EventList::DeleteSelected() {
    const TreeItem item = m_model.Selected();
    if (item == kTreeNone) return false;
    m_model.DeleteItem(item);
    return true;
}

uint8_t EventList::KeyFromCapture(uint32_t result) {
    // The first key wins; with none, the first left modifier set in the order Ctrl, Shift, Alt,
    // Win gives its key, so 0x02 gives VK_LSHIFT, and only right modifiers give 0.
    const uint8_t key = ComboKey1(result);
    if (key) return key;
    const uint8_t m = ComboModifiers(result);
    if (m & kModLCtrl) return VK_LCONTROL;
    if (m & kModLShift) return VK_LSHIFT;
    if (m & kModLAlt) return VK_LMENU;
    if (m & kModLWin) return VK_LWIN;
    return 0;
}

} // namespace vorla
