// poll() with a timeout that a signal cannot stretch.
#pragma once

#include <poll.h>

namespace layer {

// poll() for up to timeoutMs (-1: no limit), resumed after EINTR with what is left of the time
// on a monotonic clock. The result as poll()'s, never -1 for EINTR.
int PollWithDeadline(pollfd* fds, nfds_t count, int timeoutMs);

}  // namespace layer
