// The window of class "#32768" that shows a popup menu while TrackPopupMenu runs it.
#pragma once

#include "platform/user32/menus/popup_menu.h"

#include <vector>

namespace layer {

// A shown menu: a copy of its items (the menu may be changed or destroyed meanwhile), where
// each lies in the window's client area, and which one is highlighted.
struct ShownMenu {
    std::vector<MenuItem> items;
    std::vector<RECT> itemRects;
    int highlighted = -1;
};

// Lays the items out and returns the window's size.
SIZE LayOutMenu(ShownMenu* menu);
// The item at a client point, or -1.
int MenuItemAt(const ShownMenu& menu, POINT client);
// Ties the shown menu to its window, for painting.
void AttachShownMenu(HWND window, ShownMenu* menu);

LRESULT CALLBACK MenuWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace layer
