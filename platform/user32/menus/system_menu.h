// The window menu (GetSystemMenu) of a window with WS_SYSMENU: its one item is Close.
// EnableMenuItem and GetMenuState reach it through these, beside the popup menus.
#pragma once

#include "platform/win32.h"

namespace layer {

// What EnableMenuItem and GetMenuState answer for an item a menu does not have.
constexpr UINT kNoSuchMenuItem = static_cast<UINT>(-1);

// Whether the handle is of the kind GetSystemMenu gives (it may still be stale).
bool IsSystemMenuHandle(HMENU menu);
// The item's previous state, or kNoSuchMenuItem.
UINT EnableSystemMenuItem(HMENU menu, UINT item, UINT enable);
UINT SystemMenuItemState(HMENU menu, UINT item, UINT flags);

}  // namespace layer
