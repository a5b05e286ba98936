// A screen reader on a Linux desktop reads the program's windows over AT-SPI2.
#pragma once

namespace layer {

// When the program makes its first top-level window, joins the accessibility bus the
// desktop announces, if the display is a desktop's and it announces one. A program
// without windows never looks.
void StartAccessibilityWithFirstWindow();

}  // namespace layer
