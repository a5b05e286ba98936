// Input events made of X events, waiting to be taken, and the one descriptor a
// waiter watches: readable when the X socket is, or when events are queued.
#pragma once

#include "platform/display/display.h"

#include <X11/Xlib.h>

#include <deque>

namespace layer {

class X11InputQueue {
public:
    X11InputQueue() = default;
    ~X11InputQueue();
    X11InputQueue(const X11InputQueue&) = delete;
    X11InputQueue& operator=(const X11InputQueue&) = delete;

    // False when the descriptors cannot be made.
    bool Watch(Display* display);
    int ReadyFd() const { return readyFd_; }
    bool Empty() const { return pending_.empty(); }
    void Push(const InputEvent& event) { pending_.push_back(event); }
    // After requests: Xlib may have read events off the socket while it wrote, leaving
    // them queued with nothing to read; the wake counter then keeps the fd readable.
    void WakeIfQueued(Display* display) const;
    // The next pending event; false, and the fd quiet again, when there is none.
    bool Take(InputEvent* event);

private:
    int wakeFd_ = -1;
    int readyFd_ = -1;  // epoll over the X socket and wakeFd_
    std::deque<InputEvent> pending_;
};

}  // namespace layer
