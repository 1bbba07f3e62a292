// The skinned popup menu of every page: rows of a fixed height drawn from
// the menu pictures in the caller's colours, with sub-menus. A choice is
// posted to the owner as WM_MENU_COMMAND (wParam = item id, lParam = the
// caller's tag); a menu dismissed without a choice posts nothing. At most
// one menu is open: DestroyMenuEx() closes it, and a new one replaces it.
#pragma once

#include "platform/Message.h"
#include "resources/MenuExItem.h"

#include <QColor>
#include <QPoint>

#include <array>
#include <cstdint>
#include <string>

class QWidget;

namespace vorla {

// Whether popup menus are available (always, with the menu of our own).
bool MenuExLoaded();

// Opens the menu at `screenPos` (upper-left corner). `images` are the eight
// pictures in the order of MenuImagePaths(): item normal / hover / pressed /
// disabled, then the same for items that open a sub-menu.
void CreateMenuEx(HWND owner, int itemHeight, int width, const QPoint& screenPos, const QColor& textNormal,
                  const QColor& textHover, const QColor& textPressed, const std::array<std::string, 8>& images,
                  uint32_t tag, const QColor& background, const MenuExItem* items, int count);

// Closes the open menu, if any.
void DestroyMenuEx();

// The open top-level popup window (null when none), for tests and checks.
QWidget* OpenMenuEx();

// The control that opened the open menu (the button last pressed when it
// opened), null when none: a screen reader finds the menu below it.
QWidget* OpenMenuExOpener();

} // namespace vorla
