#include "platform/user32/input.h"

#include "platform/user32/event_sources.h"
#include "platform/user32/window_geometry.h"
#include "platform/user32/window_ops.h"
#include "platform/user32/window_presentation.h"
#include "platform/user32/window_surface.h"

#include <cstdlib>

namespace layer {
namespace {

struct KeyboardState {
    bool shift = false;
    bool control = false;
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

// The mouse buttons held (MK_ bits) and the last left press, to tell a double click.
struct MouseState {
    WPARAM held = 0;
    HWND lastPressWindow = nullptr;
    DWORD lastPressTime = 0;
    POINT lastPressPoint{};
};

MouseState& Mouse() {
    static MouseState state;
    return state;
}

constexpr DWORD kDoubleClickMs = 500;
constexpr int kDoubleClickSlop = 2;  // pixels either way, as the system's double-click rectangle

struct ButtonMessages {
    WPARAM flag;
    UINT down;
    UINT up;
};

// The display's buttons 1, 2 and 3 are the left, middle and right buttons.
const ButtonMessages* MessagesOfButton(int button) {
    static const ButtonMessages kButtons[] = {
        {MK_LBUTTON, WM_LBUTTONDOWN, WM_LBUTTONUP},
        {MK_MBUTTON, WM_MBUTTONDOWN, WM_MBUTTONUP},
        {MK_RBUTTON, WM_RBUTTONDOWN, WM_RBUTTONUP},
    };
    return button >= 1 && button <= 3 ? &kButtons[button - 1] : nullptr;
}

// A second left press on the same window, soon and near, is a double click for a
// class that asks for them (CS_DBLCLKS).
bool IsDoubleClick(Window* target) {
    MouseState& m = Mouse();
    const DWORD now = GetTickCount();
    const bool again = m.lastPressWindow == target->hwnd && now - m.lastPressTime <= kDoubleClickMs &&
                       std::abs(Cursor().x - m.lastPressPoint.x) <= kDoubleClickSlop &&
                       std::abs(Cursor().y - m.lastPressPoint.y) <= kDoubleClickSlop;
    const bool wanted = target->windowClass && (target->windowClass->style & CS_DBLCLKS);
    m.lastPressWindow = again ? nullptr : target->hwnd;  // a third press starts over
    m.lastPressTime = now;
    m.lastPressPoint = Cursor();
    return again && wanted;
}

WPARAM ModifierFlags() {
    return (Keyboard().shift ? MK_SHIFT : 0) | (Keyboard().control ? MK_CONTROL : 0);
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
    if (PtInRect(&caption, Cursor())) CurrentPresentation().BeginMove(target, Cursor());
}

void DeliverMouse(const InputEvent& e) {
    WindowManager& wm = Wm();
    Cursor() = POINT{e.x, e.y};
    Window* target = wm.capture ? WindowFromHandle(wm.capture) : WindowUnderPointer(e);
    if (!target || (!wm.capture && !AcceptsInput(target))) return;
    HWND hwnd = target->hwnd;
    const ButtonMessages* button = e.kind == InputKind::MouseMove ? nullptr : MessagesOfButton(e.button);
    if (e.kind != InputKind::MouseMove && !button) return;  // the wheel and extra buttons are not used
    UINT message = !button ? WM_MOUSEMOVE : e.kind == InputKind::ButtonDown ? button->down : button->up;
    if (button) {
        if (e.kind == InputKind::ButtonDown) Mouse().held |= button->flag;
        else Mouse().held &= ~button->flag;
    }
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
    if (message == WM_LBUTTONDOWN && IsDoubleClick(target)) message = WM_LBUTTONDBLCLK;
    PostMessageA(hwnd, message, Mouse().held | ModifierFlags(), MAKELPARAM(e.x - origin.x, e.y - origin.y));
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
    if (e.key == VK_CONTROL) k.control = e.kind == InputKind::KeyDown;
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
    unsigned vk = static_cast<unsigned>(msg.wParam);
    unsigned reported = k.characters[slot];
    k.characters[slot] = 0;
    // Ctrl with a letter types its control character (Ctrl+C is 3), whatever the display made of it.
    if (k.control && vk >= 'A' && vk <= 'Z') return vk - 'A' + 1;
    if (reported) return reported;
    if (vk >= 'A' && vk <= 'Z') return k.shift ? vk : vk - 'A' + 'a';
    if (vk >= '0' && vk <= '9') return vk;
    switch (vk) {
    case VK_BACK: case VK_TAB: case VK_RETURN: case VK_ESCAPE: case VK_SPACE: return vk;
    default: return 0;
    }
}

POINT CursorPosition() { return Cursor(); }

}  // namespace layer

SHORT WINAPI GetKeyState(int virtualKey) {
    using namespace layer;
    bool down = false;
    switch (virtualKey) {
        case VK_SHIFT: down = Keyboard().shift; break;
        case VK_CONTROL: down = Keyboard().control; break;
        case VK_MENU: down = Keyboard().alt; break;
        case VK_LBUTTON: down = Mouse().held & MK_LBUTTON; break;
        case VK_RBUTTON: down = Mouse().held & MK_RBUTTON; break;
        case VK_MBUTTON: down = Mouse().held & MK_MBUTTON; break;
    }
    return static_cast<SHORT>(down ? 0x8000 : 0);
}
