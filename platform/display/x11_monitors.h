// The X screen's monitors as Windows counts them: the primary one, and the whole
// desktop they make together.
#pragma once

#include "platform/win32.h"

#include <X11/Xlib.h>

namespace layer {

struct X11Monitors {
    RECT primary = {};  // in X's coordinates
    RECT desktop = {};  // every monitor, in X's coordinates
};

// RandR's monitors (the primary one, or the first when none is); the whole screen
// as one monitor when the server has no RandR 1.5.
X11Monitors ReadX11Monitors(Display* display);

}  // namespace layer
