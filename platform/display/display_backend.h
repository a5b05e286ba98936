// The backends there are, and the two ways they show windows: a composed screen
// (headless, x11-desktop) or a surface of the desktop for every top-level window (x11).
// Each backend implements the whole of the interface it declares.
#pragma once

#include "platform/display/desktop_selections.h"
#include "platform/display/display.h"

#include <memory>
#include <string>

namespace layer {

// What every backend does: say its name and hand out its input.
class DisplayBackend {
public:
    virtual ~DisplayBackend() = default;
    virtual const char* Name() const = 0;
    // Readable while input may be waiting, or -1 for a backend that never has any.
    virtual int InputFd() const = 0;
    virtual bool NextInput(InputEvent* event) = 0;
    // The desktop's shared text, or nullptr where there is no desktop to share with.
    virtual DesktopSelections* Selections() = 0;
};

// Shows the one screen the layer composes of its windows' pixels.
class ScreenBackend : public DisplayBackend {
public:
    virtual void Present(const PixelBuffer& screen, RECT changed) = 0;
};

// Gives every top-level window a surface of its own, named by a SurfaceId.
class SurfaceBackend : public DisplayBackend {
public:
    virtual void CreateSurface(SurfaceId id, const SurfaceLook& look) = 0;
    virtual void DestroySurface(SurfaceId id) = 0;
    virtual void SetLook(SurfaceId id, const SurfaceLook& look) = 0;
    // The surface's place on the screen and the pixels it shows (its window's backing store).
    virtual void PlaceSurface(SurfaceId id, RECT screenRect, SharedPixels pixels) = 0;
    // Shown with activate false, the desktop is asked not to give the surface the focus.
    virtual void ShowSurface(SurfaceId id, bool shown, bool activate) = 0;
    // Sends a changed rectangle of the surface's pixels (surface coordinates) to the screen.
    virtual void PresentSurface(SurfaceId id, RECT changed) = 0;
    // Asks the desktop to raise and focus the surface.
    virtual void RaiseSurface(SurfaceId id) = 0;
    // Mouse capture: every pointer event goes to this surface until released (0: release).
    virtual void GrabPointer(SurfaceId id) = 0;
    // Lets the desktop's window manager move the surface with the pointer, pressed at a screen point.
    virtual void BeginMove(SurfaceId id, POINT screenPoint) = 0;
};

// A framebuffer only; with a snapshot folder, every present also writes <folder>/screen.png.
std::unique_ptr<ScreenBackend> MakeHeadlessBackend(const std::string& snapshotDir);
// One X window showing the virtual screen (screen pixels must outlive the backend).
std::unique_ptr<ScreenBackend> MakeX11DesktopBackend(PixelBuffer screen, std::string* error);
// Every top-level window an X window of the desktop; *screenSize gets the primary monitor's
// logical size (its real size divided by the desktop's scale factor), *desktop every monitor's
// (with the primary's corner at 0,0), *depth the bits per pixel.
std::unique_ptr<SurfaceBackend> MakeX11ManagedBackend(SIZE* screenSize, RECT* desktop, int* depth,
                                                      std::string* error);

}  // namespace layer
