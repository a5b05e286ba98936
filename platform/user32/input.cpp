#include "platform/user32/input.h"

#include "platform/user32/event_sources.h"
#include "platform/user32/window_geometry.h"
#include "platform/user32/window_ops.h"
#include "platform/user32/window_surface.h"

namespace layer {
namespace {

struct KeyboardState {
    bool shift = false;
    bool alt = false;              // keys with Alt held are system keys (WM_SYSKEYDOWN, WM_SYSCHAR)
    unsigned nextKey = 0;          // slot given to the next WM_KEYDOWN (in its scan-code field)
    bool lastKeyOpen = false;      // the last event was a KeyDown still waiting for its character
    unsigned characters[256] = {}; // the character X reported for each slot, 0 = none
};

// The context bit of a key message's lParam: Alt is held.
constexpr unsigned long kAltHeld = 1ul << 29;

KeyboardState& Keyboard() {
    static KeyboardState state;
    return state;
}

POINT& Cursor() {
    static POINT cursor;
    return cursor;
}

bool AcceptsInput(Window* w) {
    for (; w; w = w->parent ? WindowFromHandle(w->parent) : nullptr)
        if (w->style & WS_DISABLED) return false;
    return true;
}

// The window under the pointer: within the surface the event came from (the desktop
// stacks those), or the topmost on the virtual screen.
Window* WindowUnderPointer(const InputEvent& e) {
    if (!e.surface) return WindowAtScreenPoint(Cursor());
    Window* top = WindowOfSurface(e.surface);
    return top && (top->style & WS_VISIBLE) ? WindowAtScreenPointIn(top, Cursor()) : nullptr;
}

// A press on the caption of a window of the desktop lets the desktop move it.
void MoveOnDesktop(Window* target, const InputEvent& e) {
    if (!e.surface || e.kind != InputKind::ButtonDown || target->parent) return;
    if ((target->style & WS_CAPTION) != WS_CAPTION) return;
    RECT caption = ScreenRectOf(target);
    caption.bottom = ClientOriginOnScreen(target).y;
    if (PtInRect(&caption, Cursor())) DisplayBeginMove(e.surface, Cursor());
}

void DeliverMouse(const InputEvent& e) {
    WindowManager& wm = Wm();
    Cursor() = POINT{e.x, e.y};
    Window* target = wm.capture ? WindowFromHandle(wm.capture) : WindowUnderPointer(e);
    if (!target || (!wm.capture && !AcceptsInput(target))) return;
    HWND hwnd = target->hwnd;
    UINT message = e.kind == InputKind::MouseMove ? WM_MOUSEMOVE
                   : e.kind == InputKind::ButtonDown ? WM_LBUTTONDOWN : WM_LBUTTONUP;
    if (e.kind != InputKind::MouseMove && e.button != 1) return;  // only the left button is used
    if (e.kind == InputKind::ButtonDown) {
        Window* top = TopLevelAncestor(target);
        if (top->hwnd != wm.active) {
            LRESULT answer = SendMessageA(hwnd, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(top->hwnd),
                                          MAKELPARAM(HTCLIENT, message));
            if (answer != MA_NOACTIVATE && answer != MA_NOACTIVATEANDEAT) ActivateWindow(top->hwnd);
            if (answer == MA_ACTIVATEANDEAT || answer == MA_NOACTIVATEANDEAT) return;
        }
        if (!(target = WindowFromHandle(hwnd))) return;
    }
    POINT origin = ClientOriginOnScreen(target);
    RECT client = ClientRectInWindow(target);
    OffsetRect(&client, origin.x - client.left, origin.y - client.top);
    // The frame and caption take no client mouse messages (and size nothing); a press on the
    // close box closes the window, one on the caption of a desktop's window moves it.
    if (!wm.capture && !PtInRect(&client, Cursor())) {
        RECT box = CloseBoxInWindow(target);
        OffsetRect(&box, target->rect.left, target->rect.top);
        if (e.kind == InputKind::ButtonDown && !target->parent && PtInRect(&box, Cursor())) {
            if (CloseBoxWorks(target)) PostMessageA(hwnd, WM_CLOSE, 0, 0);
        } else {
            MoveOnDesktop(target, e);
        }
        return;
    }
    WPARAM buttons = (e.kind == InputKind::ButtonDown) ? MK_LBUTTON : 0;
    PostMessageA(hwnd, message, buttons, MAKELPARAM(e.x - origin.x, e.y - origin.y));
}

// Modifiers, navigation and function keys never come with a character of their own.
bool MayTypeCharacter(unsigned vk) {
    bool modifier = vk >= VK_SHIFT && vk <= VK_CAPITAL;
    bool navigation = vk >= VK_PRIOR && vk <= VK_DELETE;
    bool function = vk >= VK_F1 && vk <= VK_F24;
    return !modifier && !navigation && !function;
}

HWND KeyboardTarget() {
    WindowManager& wm = Wm();
    HWND target = wm.focus ? wm.focus : wm.active;
    Window* w = WindowFromHandle(target);
    return w && AcceptsInput(w) ? target : nullptr;
}

void DeliverKey(const InputEvent& e) {
    KeyboardState& k = Keyboard();
    if (e.kind == InputKind::Char) {
        bool attached = k.lastKeyOpen;
        k.lastKeyOpen = false;
        if (attached) {
            k.characters[(k.nextKey - 1) & 0xFF] = e.key & 0xFF;
        } else if (HWND target = KeyboardTarget()) {
            PostMessageA(target, k.alt ? WM_SYSCHAR : WM_CHAR, e.key & 0xFF, k.alt ? kAltHeld | 1 : 1);
        }
        return;
    }
    k.lastKeyOpen = false;
    if (e.key == VK_SHIFT) k.shift = e.kind == InputKind::KeyDown;
    // Alt's own press is a system key already; its release still is one.
    if (e.key == VK_MENU && e.kind == InputKind::KeyDown) k.alt = true;
    const bool system = k.alt;
    if (e.key == VK_MENU && e.kind == InputKind::KeyUp) k.alt = false;
    HWND target = KeyboardTarget();
    if (!target) return;
    const unsigned long context = system ? kAltHeld : 0;
    if (e.kind == InputKind::KeyDown) {
        unsigned slot = k.nextKey++ & 0xFF;
        k.characters[slot] = 0;
        k.lastKeyOpen = MayTypeCharacter(e.key);
        PostMessageA(target, system ? WM_SYSKEYDOWN : WM_KEYDOWN, e.key,
                     static_cast<LPARAM>(1 | (slot << 16) | context));
    } else {
        PostMessageA(target, system ? WM_SYSKEYUP : WM_KEYUP, e.key, static_cast<LPARAM>(0xC0000001u | context));
    }
}

void DrainDisplayInput() {
    InputEvent event{};
    while (DisplayNextInput(&event)) InjectInput(event);
    // The display reports a key's character together with the key, never in a later batch.
    Keyboard().lastKeyOpen = false;
}

}  // namespace

void InjectInput(const InputEvent& event) {
    const InputKind kind = event.kind;
    if (kind == InputKind::CloseRequest || kind == InputKind::Moved || kind == InputKind::FocusGained ||
        kind == InputKind::FocusLost) {
        HandleSurfaceEvent(event);
    } else if (event.kind == InputKind::MouseMove || event.kind == InputKind::ButtonDown ||
        event.kind == InputKind::ButtonUp) {
        Keyboard().lastKeyOpen = false;
        DeliverMouse(event);
    } else {
        DeliverKey(event);
    }
}

void ConnectDisplayInput() {
    int fd = DisplayInputFd();
    if (fd >= 0) AddEventSource(fd, DrainDisplayInput);
}

unsigned CharacterForKeyDown(const MSG& msg) {
    KeyboardState& k = Keyboard();
    unsigned slot = (static_cast<unsigned long>(msg.lParam) >> 16) & 0xFF;
    if (unsigned c = k.characters[slot]) {
        k.characters[slot] = 0;
        return c;
    }
    unsigned vk = static_cast<unsigned>(msg.wParam);
    if (vk >= 'A' && vk <= 'Z') return k.shift ? vk : vk - 'A' + 'a';
    if (vk >= '0' && vk <= '9') return vk;
    switch (vk) {
    case VK_BACK: case VK_TAB: case VK_RETURN: case VK_ESCAPE: case VK_SPACE: return vk;
    default: return 0;
    }
}

POINT CursorPosition() { return Cursor(); }

bool ShiftKeyDown() { return Keyboard().shift; }

}  // namespace layer
