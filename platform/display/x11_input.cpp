#include "platform/display/x11_input.h"

#include "platform/common/ansi_text.h"
#include "platform/display/x11_keys.h"
#include "platform/display/x11_text_input.h"

#include <X11/Xutil.h>

#include <algorithm>
#include <string>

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

// The key events (KeyDown/KeyUp and the characters typed) of one X key press or release.
void QueueKey(XKeyEvent key, XIC context, SurfaceId surface, X11InputQueue* out) {
    const bool press = key.type == KeyPress;
    KeySym keysym = 0;
    std::string text;
    if (press && context) {
        char buffer[64];
        Status status = 0;
        int length = Xutf8LookupString(context, &key, buffer, sizeof buffer, &keysym, &status);
        if (status == XBufferOverflow) {
            text.resize(size_t(length));
            length = Xutf8LookupString(context, &key, text.data(), length, &keysym, &status);
        } else {
            text.assign(buffer, size_t(std::max(length, 0)));
        }
        if (status != XLookupChars && status != XLookupBoth) text.clear();
        if (status != XLookupKeySym && status != XLookupBoth) keysym = 0;
    } else {
        char latin1[8];
        XLookupString(&key, latin1, sizeof latin1, &keysym, nullptr);
        // Without an input method the keysym tells the character.
        if (press) AppendUtf8(&text, UnicodeFromKeysym(keysym));
        if (press && !text.empty() && text[0] == 0) text.clear();
        // Control letters, as X gives them and Windows has them (Ctrl+C as 0x03).
        if (press && text.empty() && latin1[0] > 0 && latin1[0] < 0x20) text.assign(1, latin1[0]);
    }
    if (const unsigned virtualKey = VirtualKeyFromKeysym(keysym))
        out->Push(KeyEvent(press ? InputKind::KeyDown : InputKind::KeyUp, virtualKey, surface));
    QueueTypedText(text, surface, out);
}

bool IsDeleteRequest(const XClientMessageEvent& e) {
    return e.message_type == XInternAtom(e.display, "WM_PROTOCOLS", False) &&
           Atom(e.data.l[0]) == XInternAtom(e.display, "WM_DELETE_WINDOW", False);
}

}  // namespace

bool TranslateX11Input(const XEvent& event, SurfaceId surface, POINT origin, const ScaledArea& area, XIC context,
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
    case KeyRelease: {
        // A key the input method takes (a dead key, a compose sequence) gives nothing yet.
        XEvent filtered = event;
        if (!XFilterEvent(&filtered, None)) QueueKey(event.xkey, context, surface, out);
        return true;
    }
    case MappingNotify: {
        // Keys read after a keyboard map change (a layout switched, a tool's spare key bound)
        // must be read with the new map.
        XMappingEvent mapping = event.xmapping;
        XRefreshKeyboardMapping(&mapping);
        return true;
    }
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
