/*
 * Sets the properties and protocols that a window manager reads from a client window, and handles
 * the manager's messages. SetClientIdentity registers WM_DELETE_WINDOW and _NET_WM_PING and
 * records the host name and process id. SendWmMessage and AnswerPing both deliver client messages
 * through the root window with the substructure masks.
 */
#include "platform/display/x11_wm_protocols.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <limits.h>
#include <unistd.h>

namespace layer {

void SetClientIdentity(Display* display, Window window) {
    Atom protocols[2] = {XInternAtom(display, "WM_DELETE_WINDOW", False), XInternAtom(display, "_NET_WM_PING", False)};
    XSetWMProtocols(display, window, protocols, 2);
    char host[HOST_NAME_MAX + 1] = {};
    // One byte is kept back so the name stays terminated even if gethostname truncates it; an
    // empty name sets no machine property.
    if (gethostname(host, sizeof host - 1) == 0 && host[0]) {
        char* names[1] = {host};
        XTextProperty machine{};
        if (XStringListToTextProperty(names, 1, &machine)) {
            XSetWMClientMachine(display, window, &machine);
            XFree(machine.value);
        }
    }
    // The pid means something only together with the machine it runs on (above).
    const long pid = getpid();
    // Xlib passes format-32 property data as longs, so the pid is held in a long.
    XChangeProperty(display, window, XInternAtom(display, "_NET_WM_PID", False), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&pid), 1);
}

void SendWmMessage(Display* display, Window window, const char* type, std::initializer_list<long> data) {
    XEvent message{};
    message.xclient.type = ClientMessage;
    message.xclient.window = window;
    message.xclient.message_type = XInternAtom(display, type, False);
    message.xclient.format = 32;
    int i = 0;
    // A format-32 client message holds five longs; extra values are dropped and missing ones stay
    // zero.
    for (long value : data)
        if (i < 5) message.xclient.data.l[i++] = value;
    XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask,
               &message);
}

bool AnswerPing(Display* display, const XClientMessageEvent& message) {
    // Any other client message is left to the caller.
    if (message.message_type != XInternAtom(display, "WM_PROTOCOLS", False) ||
        Atom(message.data.l[0]) != XInternAtom(display, "_NET_WM_PING", False))
        return false;
    // The same message, addressed to the root window, is the answer.
    XEvent answer{};
    answer.xclient = message;
    answer.xclient.window = DefaultRootWindow(display);
    XSendEvent(display, answer.xclient.window, False, SubstructureRedirectMask | SubstructureNotifyMask, &answer);
    XFlush(display);
    return true;
}

}  // namespace layer
