// The main window's own message ids, besides the program-wide ones of
// platform/Message.h: commands of the tray menu, device arrival and removal,
// the timers of the main window and its popup.
#pragma once

#include "platform/Message.h"

namespace vorla {

constexpr UINT WM_NULL = 0x0000;
constexpr UINT WM_COMMAND = 0x0111;      // wParam: command id
constexpr UINT WM_DEVICECHANGE = 0x0219; // wParam: DBT_DEVICEARRIVAL or DBT_DEVICEREMOVECOMPLETE

constexpr WPARAM DBT_DEVICEARRIVAL = 0x8000;
constexpr WPARAM DBT_DEVICEREMOVECOMPLETE = 0x8004;

// The program in front changed (the focus watcher's thread -> main window).
constexpr UINT WM_FOCUS_CHANGED = WM_USER + 1201;

// Commands of the tray icon's menu.
constexpr WPARAM ID_TRAY_SHOW = 24576;
constexpr WPARAM ID_TRAY_EXIT = 24577;
constexpr WPARAM ID_TRAY_SESSION_START = 24578; // lParam: 1 on, 0 off

// Timers.
constexpr int kWelcomeTimerId = 577; // end of the welcome screen
constexpr int kWelcomeTimeMs = 2000;

} // namespace vorla
