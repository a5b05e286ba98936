// The window menu: of its commands only Close exists here, with the state the close box, Alt+F4
// and the desktop's close request follow (a message box answered only by Yes or No greys it).
// Its handle is the window's own under a tag of its kind, so it is stale with the window.
#include "platform/user32/menus/system_menu.h"

#include "platform/common/handle_table.h"
#include "platform/user32/window_ops.h"
#include "platform/user32/window_surface.h"

using namespace layer;

namespace {

constexpr uintptr_t kTagBits = uintptr_t(0xF) << 28;
constexpr uintptr_t kTagSwap = uintptr_t(kTagWindow ^ kTagSystemMenu) << 28;
constexpr UINT kStateBits = MF_GRAYED | MF_DISABLED;

Window* WindowOfMenu(HMENU menu) {
    uintptr_t value = reinterpret_cast<uintptr_t>(menu);
    if ((value & kTagBits) != uintptr_t(kTagSystemMenu) << 28) return nullptr;
    return WindowFromHandle(reinterpret_cast<HWND>(value ^ kTagSwap));
}

// Close by command is the only item; by position (MF_BYPOSITION) there is none.
bool IsClose(UINT item, UINT flags) { return item == SC_CLOSE && !(flags & ~(kStateBits | MF_BYCOMMAND)); }

void SetCloseState(Window* w, UINT state) {
    if (w->closeState == state) return;
    w->closeState = state;
    RedrawWindow(w->hwnd, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE);
    if (IsTopLevel(w)) UpdateSurfaceLook(w);
}

}  // namespace

namespace layer {

bool IsSystemMenuHandle(HMENU menu) {
    return (reinterpret_cast<uintptr_t>(menu) & kTagBits) == uintptr_t(kTagSystemMenu) << 28;
}

UINT EnableSystemMenuItem(HMENU menu, UINT item, UINT enable) {
    Window* w = WindowOfMenu(menu);
    if (!w || !IsClose(item, enable)) return kNoSuchMenuItem;
    UINT previous = w->closeState;
    SetCloseState(w, enable & kStateBits);
    return previous;
}

UINT SystemMenuItemState(HMENU menu, UINT item, UINT flags) {
    Window* w = WindowOfMenu(menu);
    return w && IsClose(item, flags) ? w->closeState : kNoSuchMenuItem;
}

}  // namespace layer

HMENU WINAPI GetSystemMenu(HWND hwnd, BOOL revert) {
    Window* w = CheckedWindow(hwnd);
    if (!w || !(w->style & WS_SYSMENU)) return nullptr;
    if (revert) {
        SetCloseState(w, MF_ENABLED);
        return nullptr;
    }
    return reinterpret_cast<HMENU>(reinterpret_cast<uintptr_t>(hwnd) ^ kTagSwap);
}
