// Popup menus: their items, behind checked handles.
#pragma once

#include "platform/win32.h"

#include <string>
#include <vector>

namespace layer {

struct MenuItem {
    UINT id = 0;
    std::string text;  // with '&' before the underlined letter
    UINT flags = 0;    // MF_SEPARATOR, MF_GRAYED, MF_DISABLED

    bool IsSeparator() const { return (flags & MF_SEPARATOR) != 0; }
    bool CanBeChosen() const { return !IsSeparator() && !(flags & (MF_GRAYED | MF_DISABLED)); }
    // The letter after the single '&', lower-cased; 0 for none.
    char Mnemonic() const;
};

struct PopupMenu {
    std::vector<MenuItem> items;
};

// The menu behind a handle, or nullptr (with ERROR_INVALID_MENU_HANDLE) for a stale one.
PopupMenu* MenuFromHandle(HMENU menu);

}  // namespace layer
