// What gdi32 offers the display: the size and depth devices and metrics report.
#pragma once

#include "platform/win32.h"

namespace layer {

// Set by the display when it opens (a real X screen's); 0 keeps the profile's (T98_SCREEN, T98_DEPTH).
void SetDisplayFormat(int width, int height, int bitsPerPixel);
SIZE DisplaySize();
// The whole desktop, every monitor, with the primary monitor's top-left corner at 0,0
// (as the display finds it when it opens; until then, or unset, the display's size).
void SetVirtualScreen(RECT desktop);
RECT VirtualScreen();

}  // namespace layer
