#include "platform/display/x11_connection.h"

#include "platform/common/profile.h"
#include "platform/display/x11_errors.h"
#include "platform/display/x11_text_input.h"

#include <X11/XKBlib.h>

#include <cstdlib>

namespace layer {
namespace {

// The framebuffer's 0x00RRGGBB words can go to the server as they are only on
// a true-colour visual with these masks and 32-bit pixels.
bool VisualTakesPixelsDirectly(Display* display, Visual* visual, int depth) {
    if (depth != 24 && depth != 32) return false;
    if (visual->red_mask != 0xFF0000 || visual->green_mask != 0x00FF00 || visual->blue_mask != 0x0000FF) return false;
    int count = 0;
    XPixmapFormatValues* formats = XListPixmapFormats(display, &count);
    bool bits32 = false;
    for (int i = 0; i < count; ++i) {
        if (formats[i].depth == depth) bits32 = formats[i].bits_per_pixel == 32;
    }
    if (formats) XFree(formats);
    return bits32;
}

}  // namespace

std::unique_ptr<X11Connection> X11Connection::Open(std::string* error) {
    InstallX11ErrorHandlers();
    auto c = std::make_unique<X11Connection>();
    c->display = XOpenDisplay(nullptr);
    if (!c->display) {
        *error = "cannot open X display " + std::string(XDisplayName(nullptr));
        return nullptr;
    }
    WatchX11Connection(c->display);
    const int screen = DefaultScreen(c->display);
    c->visual = DefaultVisual(c->display, screen);
    c->depth = DefaultDepth(c->display, screen);
    const int factor = ChooseScale(CurrentProfile().scale.c_str(), std::getenv("GDK_SCALE"),
                                   XResourceManagerString(c->display));
    c->screen = ScaledArea::OfScreen(factor, SIZE{DisplayWidth(c->display, screen), DisplayHeight(c->display, screen)});
    if (!VisualTakesPixelsDirectly(c->display, c->visual, c->depth)) {
        *error = "X display has no 24-bit true-colour visual";
        return nullptr;
    }
    if (!c->input.Watch(c->display)) {
        *error = "cannot watch the X connection";
        return nullptr;
    }
    c->inputMethod = OpenInputMethod(c->display);
    c->selections = std::make_unique<X11Selections>(c->display, c->input);
    // A held key then repeats as presses alone, as Windows repeats WM_KEYDOWN without WM_KEYUP.
    XkbSetDetectableAutoRepeat(c->display, True, nullptr);
    return c;
}

bool X11Connection::NextInput(InputEvent* event, const std::function<void(const XEvent&)>& handle) {
    if (input.Empty()) {
        while (XPending(display) > 0) {
            XEvent next;
            XNextEvent(display, &next);
            if (!selections->HandleEvent(next)) handle(next);
        }
    }
    return input.Take(event);
}

X11Connection::~X11Connection() {
    selections.reset();
    if (inputMethod) XCloseIM(inputMethod);
    if (display) XCloseDisplay(display);
}

}  // namespace layer
