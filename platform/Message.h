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

// The messages that remain messages. A control and its page on one thread
// speak through typed Qt signals instead; these cross a thread or a
// process, or stand for the outside skinned-menu library's interface:
//   WM_TRAYNOTIFY      a second instance (another process) and the tray icon
//                      ask the main window to show itself or its menu;
//   WM_DEVICE_EVENT    the listener thread hands the mouse's input report over;
//   WM_APPLY_PROGRESS  the write thread tells the progress dialog;
//   WM_MENU_COMMAND    the skinned menu's choice, as its library reports it.
constexpr UINT WM_TRAYNOTIFY = WM_USER + 108;    // 1132: second instance, tray icon -> main window
constexpr UINT WM_DEVICE_EVENT = WM_USER + 1003; // 2027: listener thread -> main window
constexpr UINT WM_APPLY_PROGRESS = WM_USER + 43; // 1067: write thread -> progress dialog
constexpr UINT WM_MENU_COMMAND = WM_USER + 119;  // 1143: skinned menu -> its owner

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
