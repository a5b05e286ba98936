// The accessibility bus a desktop announces on its X server.
#pragma once

#include <string>

namespace layer {

// The D-Bus address in the AT_SPI_BUS property of the root window of $DISPLAY,
// or "" when there is no server or it announces no bus.
std::string X11AccessibilityBusAddress();

}  // namespace layer
