// A class icon as the desktop's taskbars and switchers take it (_NET_WM_ICON).
#pragma once

#include "platform/win32.h"

#include <vector>

namespace layer {

// The icon at 16 and 32 pixels (taskbars show the small one), each as width, height,
// then 0xAARRGGBB pixels; empty for no icon.
std::vector<unsigned long> DesktopIcon(HICON handle);

}  // namespace layer
