// Posted window messages.
//
// A message is (id, wParam, lParam) with the ids and meanings of the window
// messages this program has always used. Any thread may post one to a window
// with PostMessage(); the window receives it on its own thread and dispatches
// it through its table from id to member function (see MessageMap.h in ui/).
//
// A window is addressed by an HWND, an opaque handle. A window registers a
// MessageTarget when it is created and unregisters it when it is destroyed;
// posting to a handle that is no longer registered fails and does nothing,
// exactly as posting to a destroyed window does.
#pragma once

#include <cstdint>

namespace vorla {

using WPARAM = uintptr_t;
using LPARAM = intptr_t;
using UINT = uint32_t;

constexpr UINT WM_USER = 0x0400;

// Messages that cross parts of the program (all posted).
constexpr UINT WM_TRAYNOTIFY = WM_USER + 108;       // 1132: tray icon, second instance -> main window
constexpr UINT WM_DEVICE_EVENT = WM_USER + 1003;    // 2027: listener thread -> main window
constexpr UINT WM_APPLY_PROGRESS = WM_USER + 43;    // 1067: write thread -> progress dialog
constexpr UINT WM_MENU_COMMAND = WM_USER + 119;     // 1143: skinned menu -> its owner
constexpr UINT WM_MACRO_KEY = WM_USER + 10;        // recorded key -> macro page (lParam bit 7: release)
constexpr UINT WM_TREE_DBLCLK = WM_USER + 401;      // skinned tree -> parent
constexpr UINT WM_TREE_RCLICK = WM_USER + 402;      // skinned tree -> parent
constexpr UINT WM_TREE_CLICK = WM_USER + 404;       // skinned tree -> parent
constexpr UINT WM_SLIDERBAR_SET = WM_USER + 1024;   // one-thumb slider bar -> page
constexpr UINT WM_SLIDERBAR_MOVE = WM_USER + 1025;  // one-thumb slider bar -> page
constexpr UINT WM_HSLIDERBAR_SET = WM_USER + 1025;  // two-thumb slider bar -> page (same value as above!)
constexpr UINT WM_HSLIDERBAR_MOVE = WM_USER + 1035; // two-thumb slider bar -> page
constexpr UINT WM_COLOR_CHANGED = WM_USER + 97;     // 1121: colour swatch / palette button -> parent
constexpr UINT WM_COLORBTN_CLICK = WM_USER + 62;    // 1086: palette button -> colour picker

// Standard window messages that are posted across threads.
constexpr UINT WM_CLOSE = 0x0010;

// Tray notification codes carried in lParam of WM_TRAYNOTIFY.
constexpr LPARAM WM_LBUTTONDBLCLK = 0x0203; // 515
constexpr LPARAM WM_RBUTTONUP = 0x0205;

struct Message {
    UINT id = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
};

// Receives posted messages. deliver() is called on the posting thread and
// must hand the message over to the window's own thread (a queued event).
class MessageTarget {
public:
    virtual ~MessageTarget() = default;
    virtual void deliver(const Message& msg) = 0;
};

using HWND = MessageTarget*;

// Registration of live windows; thread-safe.
void RegisterMessageTarget(MessageTarget* target);
void UnregisterMessageTarget(MessageTarget* target);

// Posts a message to a registered window. Returns false (and does nothing)
// when the handle is null or no longer registered.
bool PostMessage(HWND hwnd, UINT id, WPARAM wParam, LPARAM lParam);

} // namespace vorla
