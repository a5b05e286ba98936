#include "platform/user32/win_events.h"

namespace layer {
namespace {
WinEventHandler g_handler = nullptr;
}

void SetWinEventHandler(WinEventHandler handler) { g_handler = handler; }

void RaiseWinEvent(DWORD event, HWND hwnd, LONG object) {
    if (g_handler) g_handler(event, hwnd, object);
}

}  // namespace layer
