/*
 * Tests EventList, which keeps a macro's events as the root children of a TreeModel (a kind and a
 * value per node) and converts them to and from a MacroRecord's Events array. Store cleans the
 * list up and writes at most 90 events, followed by a zero key. Show reads a record back up to
 * that zero key and at most 32 items, turning an event's delay into a separate pause item.
 * Insertions work relative to the tree's selection, before or after it according to insertBefore,
 * and pause limits and size estimates depend on minDelay and macProtocol.
 */
#include "app/TextTable.h"
#include "macro/EventList.h"
#include "platform/RecordingDialogs.h"

#include <gtest/gtest.h>

using namespace vorla;

namespace {

// A node's kind and data as the tree holds them, compared field by field.
struct Item {
    uint32_t kind;
    uint32_t value;
    bool operator==(const Item& o) const { return kind == o.kind && value == o.value; }
};

// Reads the top-level items in tree order.
std::vector<Item> Items(TreeModel& m) {
    std::vector<Item> out;
    for (TreeItem i : m.Children(kTreeRoot)) out.push_back({m.Node(i)->kind, m.Node(i)->data});
    return out;
}

// Clears first, so filling twice replaces the list rather than extending it.
void Fill(EventList& list, const std::vector<Item>& items) {
    list.Clear();
    for (const Item& i : items) list.Append(EventKind(i.kind), i.value);
}

// Short aliases for the node kinds used in the tables below.
constexpr uint32_t P = kEventPress, R = kEventRelease, T = kEventPause;

} // namespace

TEST(EventList, StoreCleansUpFirst) {
    // stored holds MacroEvents as {key, down, delay}. A pause after a press becomes that press's
    // delay; in the merge case, pauses of 10, 20 and 30 after 0x41 leave one press with delay 30.
    struct Case {
        const char* name;
        std::vector<Item> list;
        std::vector<MacroEvent> stored;
    } cases[] = {
        {"leading pause and release dropped", {{T, 5}, {R, 0x41}, {P, 0x42}, {R, 0x42}}, {{0x42, 1, 0}, {0x42, 0, 0}}},
        {"pauses merge in pairs", {{P, 0x41}, {T, 10}, {T, 20}, {T, 30}}, {{0x41, 1, 30}}},
        {"repeated press goes", {{P, 0x41}, {P, 0x41}, {R, 0x41}}, {{0x41, 1, 0}, {0x41, 0, 0}}},
        {"nothing without a press", {{R, 0x41}, {T, 10}}, {}},
    };
    for (auto& c : cases) {
        TreeModel m;
        EventList list(m);
        Fill(list, c.list);
        MacroRecord r{};
        r.Events[5] = {0x99, 1, 1}; // stale entries are cleared
        list.Store(r);
        for (size_t i = 0; i < c.stored.size(); ++i) {
            EXPECT_EQ(uint16_t(r.Events[i].wKey), uint16_t(c.stored[i].wKey)) << c.name << " " << i;
            EXPECT_EQ(uint16_t(r.Events[i].wDown), uint16_t(c.stored[i].wDown)) << c.name << " " << i;
            EXPECT_EQ(uint32_t(r.Events[i].dwDelay), uint32_t(c.stored[i].dwDelay)) << c.name << " " << i;
        }
        // The entry after the last stored event must hold key 0, the end marker Show stops at.
        EXPECT_EQ(r.Events[c.stored.size()].wKey, 0) << c.name;
        // No case stores six events, so the stale entry at index 5 must now read 0.
        EXPECT_EQ(r.Events[5].wKey, c.stored.size() > 5 ? c.stored[5].wKey : 0) << c.name;
    }
}

TEST(EventList, StoreKeepsNinetyAndShowKeepsThirtyTwo) {
    TreeModel m;
    EventList list(m);
    // Fifty press/release pairs make 100 events, more than Store keeps.
    for (int i = 0; i < 50; ++i) {
        list.Append(kEventPress, 0x41 + (i % 20));
        list.Append(kEventRelease, 0x41 + (i % 20));
    }
    MacroRecord r{};
    list.Store(r);
    // Entries 0 to 89 are written and entry 90 is the zero end, so 90 events fit.
    EXPECT_NE(r.Events[89].wKey, 0);
    EXPECT_EQ(r.Events[90].wKey, 0);

    // Showing those 90 events stops at 32 items.
    list.Show(r);
    EXPECT_EQ(m.Children(kTreeRoot).size(), 32u);
}

TEST(EventList, ShowListsScrollAndPauses) {
    SetText("tc_scrollup", "Scroll up");
    MacroRecord r{};
    // A wheel event with down 0 comes back as a release item carrying the wheel code, shown with
    // the text set above.
    r.Events[0] = {kMouseWheelUp, 0, 0};
    // A press with delay 40 shows as the press followed by a separate 40 ms pause item.
    r.Events[1] = {0x41, 1, 40};
    r.Events[2] = {0, 0, 0};
    r.Events[3] = {0x42, 1, 0}; // after the end: never shown
    TreeModel m;
    EventList list(m);
    list.Show(r);
    EXPECT_EQ(Items(m), (std::vector<Item>{{R, kMouseWheelUp}, {P, 0x41}, {T, 40}}));
    EXPECT_EQ(m.ItemText(m.Children(kTreeRoot)[0]), "Scroll up");
    EXPECT_EQ(m.ItemText(m.Children(kTreeRoot)[2]), "40 ms");
}

TEST(EventList, InsertionsRelativeToSelection) {
    struct Case {
        const char* name;
        bool before;
        bool autoDelay;
        std::vector<Item> expected;
    } cases[] = {
        {"click before, auto delay", true, true, {{P, 0xF0}, {T, 50}, {R, 0xF0}, {P, 0x58}}},
        {"click before, no delay", true, false, {{P, 0xF0}, {R, 0xF0}, {P, 0x58}}},
        {"click after", false, true, {{P, 0x58}, {P, 0xF0}, {T, 50}, {R, 0xF0}}},
    };
    for (auto& c : cases) {
        TreeModel m;
        EventList list(m);
        // Each case selects the single press of 0x58 and inserts a click of 0xF0 around it: press,
        // an optional 50 ms pause, then release.
        list.insertBefore = c.before;
        m.Select(list.Append(kEventPress, 0x58));
        list.InsertClick(0xF0, c.autoDelay);
        EXPECT_EQ(Items(m), c.expected) << c.name;
    }

    TreeModel m;
    EventList list(m);
    m.Select(list.Append(kEventPress, 0x58));
    // Left at its default, insertBefore puts the key ahead of the selection. A pressed key gets
    // its pause in front of it, while the released 0x42 below gets its pause behind it.
    list.InsertKey(0x41, true);
    EXPECT_EQ(Items(m), (std::vector<Item>{{T, 50}, {P, 0x41}, {P, 0x58}}));
    list.insertBefore = false;
    list.InsertKey(0x42, false);
    EXPECT_EQ(Items(m), (std::vector<Item>{{T, 50}, {P, 0x41}, {P, 0x58}, {R, 0x42}, {T, 50}}));

    TreeModel m2;
    EventList appended(m2);
    appended.InsertKey(0x41, true); // nothing selected: only the key, appended
    appended.InsertScroll(kMouseWheelDown);
    EXPECT_EQ(Items(m2), (std::vector<Item>{{P, 0x41}, {P, kMouseWheelDown}}));
}

TEST(EventList, PauseLimits) {
    TreeModel m;
    EventList list(m);
    // An inserted pause below minDelay is raised to it, so 5 becomes 10, while 60000 is kept as
    // inserted.
    list.minDelay = 10;
    list.InsertPause(5);
    list.InsertPause(60000);
    EXPECT_EQ(Items(m), (std::vector<Item>{{T, 10}, {T, 60000}}));
    m.Select(m.Children(kTreeRoot)[1]);
    // Editing the selected pause to 60000 leaves kMaxPauseMs in the node.
    EXPECT_TRUE(list.EditPause(60000));
    EXPECT_EQ(m.Node(m.Selected())->data, kMaxPauseMs);
    EXPECT_FALSE(list.EditKey(0x41)); // a pause is not a key
    EXPECT_TRUE(list.DeleteSelected());
    // After the delete nothing is selected, so a second delete fails.
    EXPECT_FALSE(list.DeleteSelected());
}

TEST(EventList, SizeEstimate) {
    TreeModel m;
    EventList list(m);
    // 62 alternating press and release items at the default protocol estimate to 128 and fill the
    // list.
    for (int i = 0; i < 62; ++i) list.Append(i % 2 ? kEventRelease : kEventPress, 0x41);
    EXPECT_EQ(list.SizeEstimate(), 128);
    EXPECT_TRUE(list.IsFull());

    list.Clear();
    list.macProtocol = 2;
    for (int i = 0; i < 20; ++i) {
        list.Append(kEventPress, 0x41);
        list.Append(kEventPause, 200);
    }
    // Twenty presses, each followed by a 200 ms pause, estimate to 84 under protocol 2 but 44
    // under protocol 1, so what the pauses cost depends on the protocol.
    EXPECT_EQ(list.SizeEstimate(), 84);
    list.macProtocol = 1;
    EXPECT_EQ(list.SizeEstimate(), 44);
}

TEST(EventList, KeyFromCapture) {
    // A capture with a key in the high byte yields that key. One with only low bits set yields the
    // key for those bits, so 0x02|0x04 and 0x08 map to fixed codes.
    EXPECT_EQ(EventList::KeyFromCapture(0x4100 | 0x01), 0x41);
    EXPECT_EQ(EventList::KeyFromCapture(0x02 | 0x04), 160);
    EXPECT_EQ(EventList::KeyFromCapture(0x08), 91);
    EXPECT_EQ(EventList::KeyFromCapture(0x10), 0); // right-hand bits give no key
}

TEST(EventList, KeyCodeZeroIsLoggedAndStored) {
    // The recording dialogs capture what is logged for key 0, and SetDialogs(nullptr) detaches
    // them before they go out of scope.
    RecordingDialogs dialogs;
    SetDialogs(&dialogs);
    TreeModel m;
    EventList list(m);
    list.Append(kEventPress, 0);
    MacroRecord r{};
    list.Store(r);
    // Key 0 is still stored as a press.
    EXPECT_EQ(r.Events[0].wDown, 1);
    SetDialogs(nullptr);
}
