#include "platform/oleacc/deferred_work.h"

#include "platform/user32/event_sources.h"

#include <cstdint>
#include <deque>
#include <sys/eventfd.h>
#include <unistd.h>

namespace layer {
namespace {

int g_wakeFd = -1;

std::deque<std::function<void()>>& Queue() {
    static std::deque<std::function<void()>> queue;
    return queue;
}

void RunDeferred() {
    uint64_t count;
    while (read(g_wakeFd, &count, sizeof count) > 0) {
    }
    // Taken one at a time: a piece of work may run a modal loop that comes back here.
    while (!Queue().empty()) {
        std::function<void()> work = std::move(Queue().front());
        Queue().pop_front();
        work();
    }
}

}  // namespace

bool StartDeferredWork() {
    if (g_wakeFd >= 0) return true;
    g_wakeFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (g_wakeFd < 0) return false;
    AddEventSource(g_wakeFd, RunDeferred);
    return true;
}

void StopDeferredWork() {
    if (g_wakeFd < 0) return;
    RemoveEventSource(g_wakeFd);
    close(g_wakeFd);
    g_wakeFd = -1;
    Queue().clear();
}

void Defer(std::function<void()> work) {
    if (g_wakeFd < 0) return;
    const bool wasEmpty = Queue().empty();
    Queue().push_back(std::move(work));
    const uint64_t one = 1;
    if (wasEmpty && write(g_wakeFd, &one, sizeof one) < 0) {
        // An eventfd only refuses a write at its counter's limit, when it is readable anyway.
    }
}

}  // namespace layer
