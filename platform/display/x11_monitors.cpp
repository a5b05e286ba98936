/*
 * Reads RandR's monitor list and keeps two rectangles from it: the primary monitor, and the
 * bounding box of all usable monitors. It falls back to the whole screen as both.
 */
#include "platform/display/x11_monitors.h"

#include <X11/extensions/Xrandr.h>

#include <algorithm>

namespace layer {

X11Monitors ReadX11Monitors(Display* display) {
    const int screen = DefaultScreen(display);
    const RECT whole = {0, 0, DisplayWidth(display, screen), DisplayHeight(display, screen)};
    X11Monitors found{whole, whole};
    int event = 0, error = 0, major = 0, minor = 0;
    // Monitor lists need RandR 1.5: version 1.4 gives 104, which is below 105, so the whole screen
    // is used.
    if (!XRRQueryExtension(display, &event, &error) || !XRRQueryVersion(display, &major, &minor) ||
        major * 100 + minor < 105)
        return found;
    int count = 0;
    XRRMonitorInfo* monitors = XRRGetMonitors(display, RootWindow(display, screen), True, &count);
    if (!monitors) return found;
    bool any = false, primaryFound = false;
    for (int i = 0; i < count; ++i) {
        const XRRMonitorInfo& m = monitors[i];
        // Empty monitors are skipped; if every monitor is empty, both rectangles stay the whole
        // screen.
        if (m.width <= 0 || m.height <= 0) continue;
        const RECT r = {m.x, m.y, m.x + m.width, m.y + m.height};
        // The first usable monitor stands in as primary until one flagged primary appears, and
        // later flagged ones are ignored.
        if (!any || (m.primary && !primaryFound)) found.primary = r;
        primaryFound = primaryFound || m.primary;
        // Grows the desktop to cover each monitor: {0,0,1920,1080} and {1920,0,3200,1024} give
        // {0,0,3200,1080}.
        found.desktop = !any ? r
                             : RECT{std::min(found.desktop.left, r.left), std::min(found.desktop.top, r.top),
                                    std::max(found.desktop.right, r.right), std::max(found.desktop.bottom, r.bottom)};
        any = true;
    }
    XRRFreeMonitors(monitors);
    return found;
}

}  // namespace layer
