// Top-level windows as the display's surfaces: what the display is told when a
// window is created, placed, shown, renamed or destroyed, and what the desktop
// tells back (moves, close requests, focus), whichever way windows are presented.
#pragma once

#include "platform/display/display.h"
#include "platform/user32/window_internal.h"

namespace layer {

SurfaceId SurfaceOf(const Window* top);
Window* WindowOfSurface(SurfaceId id);

void CreateWindowSurface(Window* top);
void DestroyWindowSurface(Window* top);
// After a change of title, topmost band or owner.
void UpdateSurfaceLook(Window* top);
// After the window moved or changed size.
void PlaceWindowSurface(Window* top);
void ShowWindowSurface(Window* top, bool shown, bool activate);
// Brings the window forward on the screen after it was activated; restacked: whether that
// changed the order of the windows.
void RaiseOnScreen(Window* top, bool restacked);

// A move, close request or change of focus that the desktop reports for a surface.
void HandleSurfaceEvent(const InputEvent& event);

}  // namespace layer
