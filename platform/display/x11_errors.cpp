#include "platform/display/x11_errors.h"

#include <unistd.h>

#include <cstdio>
#include <mutex>
#include <set>
#include <tuple>

namespace layer {
namespace {

X11ErrorTrap* activeTrap = nullptr;

// A program that makes the same faulty request in a loop must not flood the terminal.
bool FirstOfItsKind(const XErrorEvent& e) {
    static std::set<std::tuple<int, int, int>> seen;
    return seen.insert({e.error_code, e.request_code, e.minor_code}).second;
}

int ReportLostConnection(Display*) {
    std::fprintf(stderr, "t98: the connection to the X server was lost; the program ends as at logoff\n");
    return 0;
}

// Xlib cannot go on without its connection. What the program wrote is already on disk;
// buffered output is flushed, and nothing runs that would talk to the dead server again.
void EndAsAtLogoff(Display*, void*) {
    std::fflush(nullptr);
    _exit(1);
}

}  // namespace

int HandleX11Error(Display* display, XErrorEvent* e) {
    X11ErrorTrap* trap = activeTrap;
    if (trap && trap->display_ == display && e->serial >= trap->firstSerial_) {
        trap->failed_ = true;
        return 0;
    }
    if (!FirstOfItsKind(*e)) return 0;
    char text[128] = {};
    XGetErrorText(display, e->error_code, text, sizeof text);
    std::fprintf(stderr, "t98: X error %s in request %d.%d (resource 0x%lx); the program goes on\n", text,
                 e->request_code, e->minor_code, e->resourceid);
    return 0;
}

void InstallX11ErrorHandlers() {
    static std::once_flag installed;
    std::call_once(installed, [] {
        XSetErrorHandler(HandleX11Error);
        XSetIOErrorHandler(ReportLostConnection);
    });
}

void WatchX11Connection(Display* display) { XSetIOErrorExitHandler(display, EndAsAtLogoff, nullptr); }

X11ErrorTrap::X11ErrorTrap(Display* display)
    : display_(display), firstSerial_(NextRequest(display)), outer_(activeTrap) {
    activeTrap = this;
}

X11ErrorTrap::~X11ErrorTrap() {
    // Errors of trapped requests still on their way belong to this trap, not to the report.
    XSync(display_, False);
    activeTrap = outer_;
}

bool X11ErrorTrap::Failed() {
    XSync(display_, False);
    return failed_;
}

}  // namespace layer
