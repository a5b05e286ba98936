// The x11-desktop backend: one X window showing the whole virtual screen, as a
// virtual desktop does; the window's mouse and keyboard drive the screen.
#include "platform/display/display_backend.h"
#include "platform/display/x11_window.h"

namespace layer {
namespace {

class X11DesktopBackend : public ScreenBackend {
public:
    explicit X11DesktopBackend(std::unique_ptr<X11Window> window) : window_(std::move(window)) {}
    const char* Name() const override { return "x11-desktop"; }
    void Present(const PixelBuffer&, RECT changed) override { window_->Present(changed); }
    int InputFd() const override { return window_->InputFd(); }
    bool NextInput(InputEvent* event) override { return window_->NextInput(event); }
    DesktopSelections* Selections() override { return window_->Selections(); }

private:
    std::unique_ptr<X11Window> window_;
};

}  // namespace

std::unique_ptr<ScreenBackend> MakeX11DesktopBackend(PixelBuffer screen, std::string* error) {
    std::unique_ptr<X11Window> window = X11Window::Open(screen, error);
    if (!window) return nullptr;
    return std::make_unique<X11DesktopBackend>(std::move(window));
}

}  // namespace layer
