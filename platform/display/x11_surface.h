// One top-level window as an X window of the desktop: its look told to the window
// manager through the ICCCM and EWMH properties, and its pixels sent a changed
// rectangle at a time (through shared memory where the server offers it).
#pragma once

#include "platform/display/x11_connection.h"

#include <X11/Xlib.h>
#include <X11/extensions/XShm.h>

namespace layer {

class X11Surface {
public:
    // A new X window of the look's class; SetLook gives it the rest of its look.
    X11Surface(const X11Connection& c, const SurfaceLook& look, bool sharedMemory);
    ~X11Surface();
    X11Surface(const X11Surface&) = delete;
    X11Surface& operator=(const X11Surface&) = delete;

    Window XWindow() const { return window_; }
    // owner: the owner's X window, or 0.
    void SetLook(const SurfaceLook& look, Window owner);
    void Place(RECT screenRect, SharedPixels pixels);
    void Show(bool shown, bool activate);
    void Present(RECT changed);

    RECT rect = {};        // where the surface is on the screen, as placed or as the desktop moved it
    bool shown = false;
    bool closeBox = false;
    bool framed = false;          // a child of the window manager's frame, not of the root window
    unsigned long placedAt = 0;   // serial of the request that last placed it: older notices are stale

private:
    void SetState(const char* state, bool on);
    void DropImage();

    const X11Connection& c_;
    Window window_ = 0;
    GC gc_ = nullptr;
    SharedPixels pixels_;
    bool sharedMemory_ = false;
    XImage* image_ = nullptr;       // over the pixels, or over the shared segment
    XShmSegmentInfo segment_ = {};  // shmaddr set while a segment is attached
    SurfaceLook look_;
};

}  // namespace layer
