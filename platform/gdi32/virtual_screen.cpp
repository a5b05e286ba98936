/*
 * Keeps a desktop rectangle set by SetVirtualScreen; VirtualScreen returns it when its width and
 * height are both positive, otherwise a rectangle at (0, 0) sized by DisplaySize.
 */
#include "platform/gdi32/display_format.h"

namespace layer {
namespace {

RECT& OpenVirtualScreen() {
    static RECT desktop = {};
    return desktop;
}

}  // namespace

void SetVirtualScreen(RECT desktop) { OpenVirtualScreen() = desktop; }

RECT VirtualScreen() {
    const RECT& desktop = OpenVirtualScreen();
    if (desktop.right > desktop.left && desktop.bottom > desktop.top) return desktop;
    const SIZE screen = DisplaySize();
    return RECT{0, 0, screen.cx, screen.cy};
}

}  // namespace layer
