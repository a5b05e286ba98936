#include "platform/display/x11_accessibility_bus.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace layer {

std::string X11AccessibilityBusAddress() {
    Display* display = XOpenDisplay(nullptr);
    if (!display) return std::string();
    std::string address;
    // An atom nobody interned yet means no desktop ever announced a bus: no property read.
    const Atom property = XInternAtom(display, "AT_SPI_BUS", True);
    if (property != None) {
        Atom type = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(display, DefaultRootWindow(display), property, 0, 4096, False, XA_STRING, &type,
                               &format, &count, &after, &data) == Success &&
            data && type == XA_STRING && format == 8)
            address.assign(reinterpret_cast<const char*>(data), count);
        if (data) XFree(data);
    }
    XCloseDisplay(display);
    return address;
}

}  // namespace layer
