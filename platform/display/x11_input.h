// The one translation of X input into the layer's input events, for both X backends.
#pragma once

#include "platform/display/display_scale.h"
#include "platform/display/x11_input_queue.h"

namespace layer {

// Queues what an X event says as input of a surface (0: the virtual screen), pointer
// positions scaled back to the logical pixel under them in area and moved by origin, where
// the layer has the surface on its screen. False, with nothing queued, for events that are
// not input (exposures, configuration). Keys are read through the window's input context
// (nullptr: none).
bool TranslateX11Input(const XEvent& event, SurfaceId surface, POINT origin, const ScaledArea& area, XIC context,
                       X11InputQueue* out);

}  // namespace layer
