// What gdi32 offers the display: the size and depth devices and metrics report.
#pragma once

#include "platform/win32.h"

namespace layer {

// Set by the display when it opens (a real X screen's); 0 keeps the profile's (T98_SCREEN, T98_DEPTH).
void SetDisplayFormat(int width, int height, int bitsPerPixel);
SIZE DisplaySize();

}  // namespace layer
