// X errors as the layer treats them: trapped and reported once per kind, never
// fatal; a lost connection ends the program as a logoff would.
#pragma once

#include <X11/Xlib.h>

namespace layer {

// Once per process, before the first connection is opened.
void InstallX11ErrorHandlers();
// Ends the program cleanly when this connection is lost.
void WatchX11Connection(Display* display);

// Catches, silently, the errors of the requests made on one display while it lives.
class X11ErrorTrap {
public:
    explicit X11ErrorTrap(Display* display);
    ~X11ErrorTrap();
    X11ErrorTrap(const X11ErrorTrap&) = delete;
    X11ErrorTrap& operator=(const X11ErrorTrap&) = delete;
    // Waits for the server's answer to the requests so far: true when one of them failed.
    bool Failed();

private:
    friend int HandleX11Error(Display*, XErrorEvent*);
    Display* display_;
    unsigned long firstSerial_;
    bool failed_ = false;
    X11ErrorTrap* outer_;
};

}  // namespace layer
