// A screen reader on a Linux desktop reads the program's windows over AT-SPI2.
#pragma once

namespace layer {

// Joins the accessibility bus the desktop announces, when the display is a desktop's
// and it announces one; otherwise does nothing. False when no bridge runs.
bool StartAccessibilityBridge();

}  // namespace layer
