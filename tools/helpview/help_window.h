// The viewer's window: a classic top-level window with a caption and a close
// box, showing the document's lines with a scroll bar of its own drawing.
#pragma once

#include "platform/win32.h"

#include <string>
#include <vector>

// The class the viewer's windows have.
constexpr char kHelpWindowClass[] = "T98HelpView";

bool RegisterHelpWindowClass(HINSTANCE instance);
// The window for these lines under this caption; null when it cannot be made.
HWND CreateHelpWindow(HINSTANCE instance, const std::string& caption, std::vector<std::string> lines);
