#include "platform/display/x11_input.h"

#include "platform/display/x11_keys.h"

#include <X11/Xutil.h>

namespace layer {
namespace {

InputEvent Event(InputKind kind, SurfaceId surface) {
    InputEvent event{kind};
    event.surface = surface;
    return event;
}

InputEvent KeyEvent(InputKind kind, unsigned key, SurfaceId surface) {
    InputEvent event = Event(kind, surface);
    event.key = key;
    return event;
}

InputEvent PointerEvent(InputKind kind, SurfaceId surface, POINT at, int button) {
    InputEvent event = Event(kind, surface);
    event.x = at.x;
    event.y = at.y;
    event.button = button;
    return event;
}

// The key events (KeyDown/KeyUp and the character typed) of one X key press or release.
void QueueKey(XKeyEvent key, SurfaceId surface, X11InputQueue* out) {
    char text[8] = {};
    KeySym keysym = 0;
    const int length = XLookupString(&key, text, sizeof text, &keysym, nullptr);
    const bool press = key.type == KeyPress;
    if (const unsigned virtualKey = VirtualKeyFromKeysym(keysym))
        out->Push(KeyEvent(press ? InputKind::KeyDown : InputKind::KeyUp, virtualKey, surface));
    // Windows gives no character for Delete; X gives 0x7F.
    const unsigned char character = static_cast<unsigned char>(text[0]);
    if (press && length == 1 && character != 0x7F) out->Push(KeyEvent(InputKind::Char, character, surface));
}

bool IsDeleteRequest(const XClientMessageEvent& e) {
    return e.message_type == XInternAtom(e.display, "WM_PROTOCOLS", False) &&
           Atom(e.data.l[0]) == XInternAtom(e.display, "WM_DELETE_WINDOW", False);
}

}  // namespace

bool TranslateX11Input(const XEvent& event, SurfaceId surface, POINT origin, const ScaledArea& area,
                       X11InputQueue* out) {
    auto onScreen = [&](int x, int y) {
        const POINT logical = area.LogicalAt(x, y);
        return POINT{origin.x + logical.x, origin.y + logical.y};
    };
    switch (event.type) {
    case MotionNotify:
        out->Push(PointerEvent(InputKind::MouseMove, surface, onScreen(event.xmotion.x, event.xmotion.y), 0));
        return true;
    case ButtonPress:
    case ButtonRelease: {
        const XButtonEvent& e = event.xbutton;
        // Buttons 4 and up are the wheel and side buttons, which nothing here uses.
        if (e.button < Button1 || e.button > Button3) return true;
        out->Push(PointerEvent(event.type == ButtonPress ? InputKind::ButtonDown : InputKind::ButtonUp, surface,
                               onScreen(e.x, e.y), int(e.button)));
        return true;
    }
    case KeyPress:
    case KeyRelease:
        QueueKey(event.xkey, surface, out);
        return true;
    case FocusIn:
    case FocusOut:
        // Focus moving because of a grab says nothing about which window is active.
        if (event.xfocus.mode == NotifyGrab || event.xfocus.mode == NotifyUngrab) return true;
        if (event.xfocus.detail == NotifyPointer || event.xfocus.detail == NotifyInferior) return true;
        out->Push(Event(event.type == FocusIn ? InputKind::FocusGained : InputKind::FocusLost, surface));
        return true;
    case ClientMessage:
        if (!IsDeleteRequest(event.xclient)) return false;
        out->Push(Event(InputKind::CloseRequest, surface));
        return true;
    default:
        return false;
    }
}

}  // namespace layer
