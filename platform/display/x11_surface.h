// One top-level window as an X window of the desktop: its look told to the window
// manager through the ICCCM and EWMH properties, and its pixels sent a changed
// rectangle at a time (through shared memory where the server offers it).
#pragma once

#include "platform/display/x11_connection.h"

#include <X11/Xlib.h>
#include <X11/extensions/XShm.h>

#include <cstdint>
#include <vector>

namespace layer {

class X11Surface {
public:
    // A new X window of the look's class; SetLook gives it the rest of its look.
    X11Surface(const X11Connection& c, const SurfaceLook& look, bool sharedMemory);
    ~X11Surface();
    X11Surface(const X11Surface&) = delete;
    X11Surface& operator=(const X11Surface&) = delete;

    Window XWindow() const { return window_; }
    XIC InputContext() const { return inputContext_; }
    bool Shown() const { return shown_; }
    // Where the layer has the surface on its screen, as placed or as the desktop moved it.
    POINT Origin() const { return POINT{rect_.left, rect_.top}; }
    // How the surface's logical pixels fill its X window.
    ScaledArea Area() const;
    // owner: the owner's X window, or 0.
    void SetLook(const SurfaceLook& look, Window owner);
    void Place(RECT screenRect, SharedPixels pixels);
    // userTime: the time of the user's last input, which lets the window manager give the
    // focus it asks for (0: no input yet).
    void Show(bool shown, bool activate, Time userTime);
    // changed: in the surface's logical pixels.
    void Present(RECT changed);

    // The window manager framed the surface (parent is not root) or let it go again.
    void NoteParent(bool framed) { framed_ = framed; }
    // True, with the new top-left corner in *movedTo, when a configure notice says the
    // desktop moved the surface somewhere the layer did not place it.
    bool NoteConfigure(const XConfigureEvent& e, POINT* movedTo);
    // WM_STATE set or removed: the window manager took the surface or let it go.
    void NoteProperty(const XPropertyEvent& e);

private:
    std::vector<Atom> WantedStates() const;
    // Asks the window manager for every state the look wants, or leaves it on the property
    // for a window manager that has not taken the surface yet.
    void AskStates();
    bool AttachSharedImage(int width, int height);
    void DropImage();
    // Waits until the server has read the shared image of the last put, before it is rewritten.
    void WaitForSharedRead();

    const X11Connection& c_;
    Window window_ = 0;
    XIC inputContext_ = nullptr;
    GC gc_ = nullptr;
    SharedPixels pixels_;
    bool sharedMemory_ = false;
    XImage* image_ = nullptr;       // over the pixels (enlarged_ when scaled), or over the shared segment
    std::vector<uint32_t> enlarged_;  // the scaled pixels, where there is no shared segment
    XShmSegmentInfo segment_ = {};  // shmaddr set while a segment is attached
    SurfaceLook look_;
    RECT rect_ = {};            // logical, on the screen the program sees
    SIZE remainder_ = {};       // real pixels beyond the whole blocks, at the real screen's edges
    POINT placedXAt_ = {};      // the top-left corner as X holds it (clamped to its 16 bits)
    bool shown_ = false;
    bool framed_ = false;       // a child of the window manager's frame, not of the root window
    bool managed_ = false;      // the window manager has taken the mapped surface (WM_STATE)
    unsigned long placedAt_ = 0;  // serial of the request that last placed it: older notices are stale
    unsigned long putSerial_ = 0; // serial of the last shared put, until the server is known to be done with it
};

}  // namespace layer
