// TrackPopupMenu: shows a popup menu at a point and runs it in a loop of its own until an
// item is chosen or the menu is dismissed (Escape, a click outside it, WM_CANCELMODE).
// The menu holds the mouse capture, so a click anywhere in the program comes to it first.
#include "platform/user32/menus/menu_window.h"
#include "platform/user32/modal_loop.h"

#include <cctype>

namespace layer {
namespace {

struct Tracker {
    ShownMenu shown;
    HWND window = nullptr;
    bool rightButton = false;  // TPM_RIGHTBUTTON: the right button chooses too
    bool done = false;
    UINT chosen = 0;
};

void Finish(Tracker* t, UINT chosen) {
    t->done = true;
    t->chosen = chosen;
}

void Highlight(Tracker* t, int index) {
    if (t->shown.highlighted == index) return;
    t->shown.highlighted = index;
    InvalidateRect(t->window, nullptr, TRUE);
}

// The next item up or down from the highlighted one that is not a separator, round the ends.
void Step(Tracker* t, int direction) {
    const int count = static_cast<int>(t->shown.items.size());
    int index = t->shown.highlighted;
    for (int tries = 0; tries < count; ++tries) {
        index = index < 0 ? (direction > 0 ? 0 : count - 1) : (index + direction + count) % count;
        if (!t->shown.items[index].IsSeparator()) {
            Highlight(t, index);
            return;
        }
    }
}

// Enter on a greyed item closes the menu without a command.
void ChooseHighlighted(Tracker* t) {
    const int index = t->shown.highlighted;
    if (index < 0) return;
    const MenuItem& item = t->shown.items[index];
    Finish(t, item.CanBeChosen() ? item.id : 0);
}

// An underlined letter: the one item that has it is chosen; with several, the next is highlighted.
void OnMnemonic(Tracker* t, char typed) {
    const char letter = static_cast<char>(std::tolower(static_cast<unsigned char>(typed)));
    const int count = static_cast<int>(t->shown.items.size());
    int first = -1, matches = 0, next = -1;
    for (int i = 0; i < count; ++i) {
        if (t->shown.items[i].Mnemonic() != letter) continue;
        if (first < 0) first = i;
        if (next < 0 && i > t->shown.highlighted) next = i;
        ++matches;
    }
    if (matches == 0) return;
    if (matches > 1) {
        Highlight(t, next >= 0 ? next : first);
        return;
    }
    Highlight(t, first);
    if (t->shown.items[first].CanBeChosen()) Finish(t, t->shown.items[first].id);
}

void OnKey(Tracker* t, WPARAM key) {
    switch (key) {
        case VK_ESCAPE: Finish(t, 0); break;
        case VK_UP: Step(t, -1); break;
        case VK_DOWN: Step(t, +1); break;
        case VK_RETURN: ChooseHighlighted(t); break;
    }
}

void OnMouse(Tracker* t, const MSG& msg) {
    POINT point{GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam)};
    if (msg.hwnd != t->window) {
        ClientToScreen(msg.hwnd, &point);
        ScreenToClient(t->window, &point);
    }
    RECT client;
    GetClientRect(t->window, &client);
    const bool inside = PtInRect(&client, point) != FALSE;
    const int index = inside ? MenuItemAt(t->shown, point) : -1;
    switch (msg.message) {
        case WM_MOUSEMOVE:
            Highlight(t, index >= 0 && !t->shown.items[index].IsSeparator() ? index : -1);
            break;
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
        case WM_MBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            if (!inside) Finish(t, 0);
            break;
        case WM_RBUTTONUP:
            if (!t->rightButton) break;
            [[fallthrough]];
        case WM_LBUTTONUP:
            if (index >= 0 && t->shown.items[index].CanBeChosen()) Finish(t, t->shown.items[index].id);
            break;
    }
}

// The menu's share of the thread's posted messages: keys and the mouse; the rest runs as usual.
bool TakeMessage(Tracker* t, MSG& msg) {
    switch (msg.message) {
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
            // A letter key's character comes back as WM_CHAR: the underlined letters.
            TranslateMessage(&msg);
            OnKey(t, msg.wParam);
            return true;
        case WM_CHAR:
            OnMnemonic(t, static_cast<char>(msg.wParam));
            return true;
        case WM_KEYUP:
            return true;
        case WM_CANCELMODE:
            Finish(t, 0);
            return true;
        case WM_MOUSEMOVE:
        case WM_LBUTTONDOWN:
        case WM_LBUTTONUP:
        case WM_LBUTTONDBLCLK:
        case WM_RBUTTONDOWN:
        case WM_RBUTTONUP:
        case WM_MBUTTONDOWN:
        case WM_MBUTTONUP:
            if (IsWindow(msg.hwnd)) OnMouse(t, msg);
            return true;
    }
    return false;
}

// Where the menu goes: its top-left corner at the point, flipped back onto the screen.
POINT PlaceOnScreen(int x, int y, SIZE size) {
    const int screenWidth = GetSystemMetrics(SM_CXSCREEN), screenHeight = GetSystemMetrics(SM_CYSCREEN);
    if (x + size.cx > screenWidth) x -= size.cx;
    if (y + size.cy > screenHeight) y -= size.cy;
    return POINT{x < 0 ? 0 : x, y < 0 ? 0 : y};
}

bool& MenuActive() {
    static bool active = false;
    return active;
}

}  // namespace
}  // namespace layer

using namespace layer;

BOOL WINAPI TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND owner, const RECT*) {
    if (!MenuFromHandle(menu)) return FALSE;
    if (!IsWindow(owner)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    if (MenuActive()) {
        SetLastError(ERROR_POPUP_ALREADY_ACTIVE);
        return FALSE;
    }
    const bool notify = !(flags & TPM_NONOTIFY);
    if (notify) {
        SendMessageA(owner, WM_ENTERMENULOOP, TRUE, 0);
        SendMessageA(owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), 0);
    }
    PopupMenu* popup = MenuFromHandle(menu);  // the owner may have destroyed it meanwhile
    if (!popup) return FALSE;

    Tracker tracker;
    tracker.shown.items = popup->items;
    tracker.rightButton = (flags & TPM_RIGHTBUTTON) != 0;
    const SIZE size = LayOutMenu(&tracker.shown);
    const POINT at = PlaceOnScreen(x, y, size);
    tracker.window = CreateWindowExA(WS_EX_TOPMOST, "#32768", "", WS_POPUP, at.x, at.y, size.cx, size.cy,
                                     ModalOwnerOf(owner), nullptr, nullptr, nullptr);
    if (!tracker.window) return FALSE;
    MenuActive() = true;
    AttachShownMenu(tracker.window, &tracker.shown);
    ShowWindow(tracker.window, SW_SHOWNOACTIVATE);
    SetCapture(tracker.window);

    RunModalLoop(tracker.window, [&] { return tracker.done; }, [&](MSG& msg) { return TakeMessage(&tracker, msg); });

    if (GetCapture() == tracker.window) ReleaseCapture();
    AttachShownMenu(tracker.window, nullptr);
    DestroyWindow(tracker.window);
    MenuActive() = false;
    if (notify && IsWindow(owner)) SendMessageA(owner, WM_EXITMENULOOP, TRUE, 0);

    if (flags & TPM_RETURNCMD) return static_cast<BOOL>(tracker.chosen);
    if (tracker.chosen && IsWindow(owner)) PostMessageA(owner, WM_COMMAND, tracker.chosen, 0);
    return TRUE;
}
