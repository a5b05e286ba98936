#include "platform/user32/menus/popup_menu.h"

#include "platform/common/handle_table.h"
#include "platform/user32/prefixed_text.h"
#include "platform/user32/menus/system_menu.h"

#include <memory>

namespace layer {
namespace {

HandleTable<PopupMenu>& Menus() {
    static HandleTable<PopupMenu> table(kTagMenu);
    return table;
}

}  // namespace

char MenuItem::Mnemonic() const { return AccessKeyOf(text); }

PopupMenu* MenuFromHandle(HMENU menu) {
    PopupMenu* found = Menus().Get(reinterpret_cast<uintptr_t>(menu));
    if (!found) SetLastError(ERROR_INVALID_MENU_HANDLE);
    return found;
}

}  // namespace layer

using namespace layer;

HMENU WINAPI CreatePopupMenu(void) {
    uintptr_t handle = Menus().Add(std::make_unique<PopupMenu>());
    if (!handle) SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return reinterpret_cast<HMENU>(handle);
}

BOOL WINAPI AppendMenuA(HMENU menu, UINT flags, UINT_PTR id, LPCSTR text) {
    PopupMenu* popup = MenuFromHandle(menu);
    if (!popup) return FALSE;
    // Submenus, bitmaps and owner-drawn items are not offered.
    if (flags & ~(MF_SEPARATOR | MF_GRAYED | MF_DISABLED)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    MenuItem item;
    item.flags = flags;
    if (!(flags & MF_SEPARATOR)) {
        item.id = static_cast<UINT>(id);
        item.text = text ? text : "";
    }
    popup->items.push_back(item);
    return TRUE;
}

namespace {

// The item a command identifier or (MF_BYPOSITION) a position names, or nullptr.
MenuItem* FindItem(PopupMenu* popup, UINT item, UINT flags) {
    if (flags & MF_BYPOSITION) return item < popup->items.size() ? &popup->items[item] : nullptr;
    for (MenuItem& candidate : popup->items)
        if (!candidate.IsSeparator() && candidate.id == item) return &candidate;
    return nullptr;
}

}  // namespace

BOOL WINAPI EnableMenuItem(HMENU menu, UINT item, UINT enable) {
    if (IsSystemMenuHandle(menu)) return static_cast<BOOL>(EnableSystemMenuItem(menu, item, enable));
    PopupMenu* popup = MenuFromHandle(menu);
    MenuItem* target = popup ? FindItem(popup, item, enable) : nullptr;
    if (!target) return static_cast<BOOL>(kNoSuchMenuItem);
    const UINT previous = target->flags & (MF_GRAYED | MF_DISABLED);
    target->flags = (target->flags & ~(MF_GRAYED | MF_DISABLED)) | (enable & (MF_GRAYED | MF_DISABLED));
    return static_cast<BOOL>(previous);
}

UINT WINAPI GetMenuState(HMENU menu, UINT item, UINT flags) {
    if (IsSystemMenuHandle(menu)) return SystemMenuItemState(menu, item, flags);
    PopupMenu* popup = MenuFromHandle(menu);
    MenuItem* target = popup ? FindItem(popup, item, flags) : nullptr;
    return target ? target->flags & (MF_GRAYED | MF_DISABLED | MF_SEPARATOR) : kNoSuchMenuItem;
}

int WINAPI GetMenuItemCount(HMENU menu) {
    PopupMenu* popup = MenuFromHandle(menu);
    return popup ? static_cast<int>(popup->items.size()) : -1;
}

BOOL WINAPI DestroyMenu(HMENU menu) {
    PopupMenu* popup = MenuFromHandle(menu);
    if (!popup) return FALSE;
    Menus().Remove(reinterpret_cast<uintptr_t>(menu));
    return TRUE;
}
