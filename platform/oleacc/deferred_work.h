// Work the bridge does later, from the message loop: a bus call is answered at
// once, and what it asks for (a click, a new text) runs outside the bus's
// dispatch, since a program's handler may run a modal loop of its own.
#pragma once

#include <functional>

namespace layer {

// Watches a wake-up descriptor from the message loop; false when none can be had.
bool StartDeferredWork();
void StopDeferredWork();
void Defer(std::function<void()> work);

}  // namespace layer
