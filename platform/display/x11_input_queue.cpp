/*
 * Ties the queue's descriptor to two sources: an epoll set over the X socket and an eventfd. The
 * eventfd is raised when Xlib already holds events off the socket and is drained when a taker
 * finds nothing pending.
 */
#include "platform/display/x11_input_queue.h"

#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdint>

namespace layer {

X11InputQueue::~X11InputQueue() {
    if (readyFd_ >= 0) close(readyFd_);
    if (wakeFd_ >= 0) close(wakeFd_);
}

// Both descriptors are made before either is checked; any that opened stay open until the
// destructor closes them.
bool X11InputQueue::Watch(Display* display) {
    wakeFd_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    readyFd_ = epoll_create1(EPOLL_CLOEXEC);
    if (wakeFd_ < 0 || readyFd_ < 0) return false;
    for (int fd : {ConnectionNumber(display), wakeFd_}) {
        epoll_event watch{};
        watch.events = EPOLLIN;
        watch.data.fd = fd;
        if (epoll_ctl(readyFd_, EPOLL_CTL_ADD, fd, &watch) != 0) return false;
    }
    return true;
}

void X11InputQueue::WakeIfQueued(Display* display) const {
    if (XEventsQueued(display, QueuedAlready) <= 0) return;
    const uint64_t one = 1;
    [[maybe_unused]] ssize_t written = write(wakeFd_, &one, sizeof one);
}

bool X11InputQueue::Take(InputEvent* event) {
    if (pending_.empty()) {
        uint64_t count;
        // The nonblocking read empties the counter, so only the X socket can make ReadyFd readable
        // again.
        [[maybe_unused]] ssize_t read = ::read(wakeFd_, &count, sizeof count);
        return false;
    }
    *event = pending_.front();
    pending_.pop_front();
    return true;
}

}  // namespace layer
