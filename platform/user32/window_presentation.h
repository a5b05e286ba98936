// How top-level windows reach the screen: composed into the display's one screen
// (headless, x11-desktop), or each a surface of the desktop (x11). The open display
// decides which, in one place; the rest of the window manager tells either the same.
#pragma once

#include "platform/display/display.h"
#include "platform/user32/window_internal.h"

namespace layer {

class WindowPresentation {
public:
    virtual ~WindowPresentation() = default;
    virtual void Created(Window* top) = 0;
    virtual void Destroyed(Window* top) = 0;
    // After a change of title, topmost band or owner.
    virtual void LookChanged(Window* top) = 0;
    // After the window moved or changed size.
    virtual void Placed(Window* top) = 0;
    virtual void Shown(Window* top, bool shown, bool activate) = 0;
    // Shows what changed of the visible windows within a screen rectangle.
    virtual void Present(RECT screenArea) = 0;
    // Brings the window forward on the screen after it was activated; restacked: whether
    // that changed the order of the windows.
    virtual void Raise(Window* top, bool restacked) = 0;
    // Mouse capture by a window within top (nullptr: released).
    virtual void GrabPointer(Window* top) = 0;
    // A press on top's caption at a screen point starts a move.
    virtual void BeginMove(Window* top, POINT screenPoint) = 0;
};

// The presentation of the display now open.
WindowPresentation& CurrentPresentation();

// The two there are (each one object for the process).
WindowPresentation& ComposedScreenPresentation();
WindowPresentation& DesktopSurfacesPresentation(SurfaceBackend& surfaces);

}  // namespace layer
