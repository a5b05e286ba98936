// A connection to an X server whose visual takes the framebuffer's 0x00RRGGBB
// words as they are, with its errors trapped and its input watched.
#pragma once

#include "platform/display/display_scale.h"
#include "platform/display/x11_input_queue.h"
#include "platform/display/x11_selections.h"

#include <X11/Xlib.h>

#include <functional>
#include <memory>
#include <string>

namespace layer {

struct X11Connection {
    Display* display = nullptr;
    Visual* visual = nullptr;
    int depth = 0;
    // The real screen and the logical one the program sees, enlarged by the desktop's scale factor.
    ScaledArea screen;
    X11InputQueue input;
    XIM inputMethod = nullptr;  // the locale's, for typed text; nullptr when there is none
    std::unique_ptr<X11Selections> selections;

    // nullptr, with the reason in *error, when there is no server or no usable visual.
    static std::unique_ptr<X11Connection> Open(std::string* error);
    ~X11Connection();

    // The next input event, once every X event waiting has been handled: the selections'
    // by the selections, the others by handle (the backend's windows).
    bool NextInput(InputEvent* event, const std::function<void(const XEvent&)>& handle);
};

}  // namespace layer
