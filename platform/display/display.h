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
    bool skipTaskbar = false; // no taskbar button: an owned window or a tool window
    bool popupMenu = false;   // a menu: above everything, out of the window manager's hands
    // The class icon at each size: width, height, then width x height pixels 0xAARRGGBB (none: empty).
    std::vector<unsigned long> icon;
};

// Opens the display the profile names. Safe to call again.
void DisplayOpen();
void DisplayClose();
// The backend's name: "headless", "x11" or "x11-desktop".
std::string DisplayBackendName();
// The open display's surfaces when every top-level window is one of its own (x11), or
// nullptr when the display shows one screen composed of the windows (headless, x11-desktop).
class SurfaceBackend;
SurfaceBackend* DisplaySurfaces();

// The screen: the virtual screen the window manager composes, or (managed windows)
// an off-screen screen of the real screen's size that the desktop's contexts draw into.
PixelBuffer DisplayScreen();
// The same screen as shared pixels, for the desktop's device contexts.
SharedPixels DisplayScreenPixels();
// Shows a changed rectangle of the composed screen (a display of surfaces shows none).
void DisplayPresent(RECT changed);
// Writes the screen as a PNG file; false on failure.
bool DisplayWritePng(const std::string& path);

// A file descriptor that becomes readable when input may be waiting, or -1 (headless).
int DisplayInputFd();
// Takes the next input event, if any.
bool DisplayNextInput(InputEvent* event);

}  // namespace layer
