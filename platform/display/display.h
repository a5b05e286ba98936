// Where windows appear: one backend chosen at start (T98_DISPLAY). `headless` and
// `x11-desktop` show a virtual screen that the window manager composes; `x11`
// gives every top-level window a surface of its own, an X window of the desktop.
#pragma once

#include "platform/common/pixel_buffer.h"

#include <cstdint>
#include <string>
#include <vector>

namespace layer {

// A top-level window's surface, named by the window's handle value.
using SurfaceId = uintptr_t;

enum class InputKind {
    MouseMove, ButtonDown, ButtonUp, KeyDown, KeyUp, Char,
    CloseRequest,  // the desktop asks the surface's window to close
    Moved,         // the desktop moved the surface: x, y is its new top-left corner
    FocusGained,   // the desktop gave the surface the keyboard focus
    FocusLost,
};

struct InputEvent {
    InputKind kind;
    int x = 0, y = 0;      // screen coordinates, for mouse events and Moved
    int button = 0;        // 1 = left, 2 = middle, 3 = right
    unsigned key = 0;      // virtual-key code for KeyDown/KeyUp, character for Char
    SurfaceId surface = 0; // the surface it belongs to; 0 on a virtual screen
};

// What a surface shows of its window besides its pixels.
struct SurfaceLook {
    std::string title;
    std::string className;
    SurfaceId owner = 0;
    bool topmost = false;
    bool dialog = false;      // a dialog or a message box
    bool fullScreen = false;  // covers the whole screen (a captionless popup of the screen's size)
    bool closeBox = false;    // the window has a system menu, so the desktop may ask it to close
    // The class icon: width, height, then width x height pixels 0xAARRGGBB (none: empty).
    std::vector<unsigned long> icon;
};

// Opens the display the profile names. Safe to call again.
void DisplayOpen();
void DisplayClose();
// The backend's name: "headless", "x11" or "x11-desktop".
std::string DisplayBackendName();
// True when every top-level window is a surface of its own rather than part of one screen.
bool DisplayManagesWindows();

// The screen: the virtual screen the window manager composes, or (managed windows)
// an off-screen screen of the real screen's size that the desktop's contexts draw into.
PixelBuffer DisplayScreen();
// The same screen as shared pixels, for the desktop's device contexts.
SharedPixels DisplayScreenPixels();
// Shows a changed rectangle of the virtual screen.
void DisplayPresent(RECT changed);
// Writes the screen as a PNG file; false on failure.
bool DisplayWritePng(const std::string& path);

// Surfaces of top-level windows (managed windows only; the others ignore these).
void DisplayCreateSurface(SurfaceId id, const SurfaceLook& look);
void DisplayDestroySurface(SurfaceId id);
void DisplaySetLook(SurfaceId id, const SurfaceLook& look);
// The surface's place on the screen and the pixels it shows (its window's backing store).
void DisplayPlaceSurface(SurfaceId id, RECT screenRect, SharedPixels pixels);
// Shown with activate false, the desktop is asked not to give the surface the focus.
void DisplayShowSurface(SurfaceId id, bool shown, bool activate);
// Sends a changed rectangle of the surface's pixels (surface coordinates) to the screen.
void DisplayPresentSurface(SurfaceId id, RECT changed);
// Asks the desktop to raise and focus the surface.
void DisplayRaiseSurface(SurfaceId id);
// Mouse capture: every pointer event goes to this surface until released (0: release).
void DisplayGrabPointer(SurfaceId id);
// Lets the desktop's window manager move the surface with the pointer, pressed at a screen point.
void DisplayBeginMove(SurfaceId id, POINT screenPoint);

// A file descriptor that becomes readable when input may be waiting, or -1 (headless).
int DisplayInputFd();
// Takes the next input event, if any.
bool DisplayNextInput(InputEvent* event);

}  // namespace layer
