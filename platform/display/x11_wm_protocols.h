// What a client tells the window manager about itself (ICCCM, EWMH) and the
// manager's requests it answers: who owns a window, the protocols it follows,
// messages to the manager, and the ping that tells a busy program from a hung one.
#pragma once

#include <X11/Xlib.h>

#include <initializer_list>

namespace layer {

// WM_PROTOCOLS (close requests, ping), _NET_WM_PID and WM_CLIENT_MACHINE.
void SetClientIdentity(Display* display, Window window);
// A client message to the window manager about window (on the root window, as EWMH asks).
void SendWmMessage(Display* display, Window window, const char* type, std::initializer_list<long> data);
// True, once answered, when the message is the window manager's ping.
bool AnswerPing(Display* display, const XClientMessageEvent& message);

}  // namespace layer
