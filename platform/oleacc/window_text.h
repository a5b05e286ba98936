// A window's text, whole, in the program's ANSI code page.
#pragma once

#include "platform/win32.h"

#include <string>

namespace layer {

std::string WindowTextOf(HWND hwnd);

}  // namespace layer
