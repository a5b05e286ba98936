// What the window manager and the standard controls announce about their windows,
// as Windows raises its WinEvents: the accessibility bridge above user32 listens.
#pragma once

#include "platform/win32.h"

namespace layer {

// Windows' event numbers, so the meaning is the documented one.
enum WinEvent : DWORD {
    kEventObjectCreate = 0x8000,
    kEventObjectDestroy = 0x8001,
    kEventObjectShow = 0x8002,
    kEventObjectHide = 0x8003,
    kEventObjectFocus = 0x8005,
    kEventObjectStateChange = 0x800A,
    kEventObjectLocationChange = 0x800B,  // with kObjectCaret: the edit's caret moved
    kEventObjectNameChange = 0x800C,
    kEventObjectValueChange = 0x800E,     // an edit's text changed
};
constexpr LONG kObjectWindow = 0;
constexpr LONG kObjectCaret = -8;

using WinEventHandler = void (*)(DWORD event, HWND hwnd, LONG object);

// One listener (nullptr: none). It runs inside the call that raised the event, so it
// should only take note and act later, as an out-of-context hook would.
void SetWinEventHandler(WinEventHandler handler);
void RaiseWinEvent(DWORD event, HWND hwnd, LONG object = kObjectWindow);

}  // namespace layer
