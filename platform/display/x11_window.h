// One X11 window of the screen's size (enlarged by the desktop's scale factor) that shows
// the virtual screen and turns the window's mouse and keyboard events into input events.
#pragma once

#include "platform/display/x11_connection.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace layer {

class X11Window {
public:
    // Maps a window on $DISPLAY showing screen, whose pixels must outlive the window. nullptr,
    // with the reason in *error, when the display cannot be opened or cannot show the pixels directly.
    static std::unique_ptr<X11Window> Open(PixelBuffer screen, std::string* error);
    ~X11Window();

    X11Window(const X11Window&) = delete;
    X11Window& operator=(const X11Window&) = delete;

    // Copies the rectangle of the screen to the window.
    void Present(RECT changed);
    // Readable while input may be waiting; stays so until NextInput has taken everything.
    int InputFd() const;
    // Handles pending X events (repainting exposed parts) and hands out the next input event.
    bool NextInput(InputEvent* event);
    DesktopSelections* Selections() { return connection_->selections.get(); }

private:
    X11Window(std::unique_ptr<X11Connection> connection, PixelBuffer screen);
    // An X event that is not the selections': input, or an exposure repainted.
    void HandleEvent(const XEvent& event);

    std::unique_ptr<X11Connection> connection_;
    PixelBuffer screen_;
    ScaledArea area_;                 // the screen's pixels on the window
    std::vector<uint32_t> enlarged_;  // what the window shows when scaled
    Window window_ = 0;
    XIC inputContext_ = nullptr;
    GC gc_ = nullptr;
    XImage* image_ = nullptr;
};

}  // namespace layer
