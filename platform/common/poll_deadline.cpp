/*
 * Repeats poll() after each EINTR with the time that is left, measured on steady_clock so that a
 * change of the wall clock cannot lengthen or shorten the wait.
 */
#include "platform/common/poll_deadline.h"

#include <cerrno>
#include <chrono>

namespace layer {

int PollWithDeadline(pollfd* fds, nfds_t count, int timeoutMs) {
    using Clock = std::chrono::steady_clock;
    // A negative timeout sets no real deadline; that case retries with -1 instead of reading this
    // value.
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs < 0 ? 0 : timeoutMs);
    int wait = timeoutMs;
    for (;;) {
        int ready = poll(fds, count, wait);
        if (ready >= 0 || errno != EINTR) return ready;
        if (timeoutMs < 0) continue;
        // Rounding up keeps a 0.4 ms remainder as a 1 ms wait instead of a 0 ms poll that returns
        // at once.
        auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
        wait = left > 0 ? static_cast<int>(left) : 0;
    }
}

}  // namespace layer
