// The system colour scheme and its brushes, as the window manager uses them.
#pragma once

#include "platform/win32.h"

namespace layer {

// The brush a painting call uses for brush: a system colour given as
// (HBRUSH)(COLOR_x + 1), as documented for FillRect and class backgrounds,
// is that colour's brush; any other brush is itself.
HBRUSH ResolveBrush(HBRUSH brush);

}  // namespace layer
