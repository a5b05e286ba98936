/*
 * Opens an X connection and a window of fixed size that shows a borrowed pixel buffer, enlarged by
 * a whole-number factor when the desktop is scaled. Open builds the connection, constructs the
 * window, and treats a missing image as failure. Present maps a logical rectangle to window
 * pixels, enlarges it into enlarged_ when the factor exceeds 1, and puts it with XPutImage.
 * NextInput lets the connection read X events and routes each through HandleEvent, which
 * translates input and repaints exposed parts through Present.
 */
#include "platform/display/x11_window.h"

#include "platform/display/enlarge_pixels.h"
#include "platform/display/x11_image.h"
#include "platform/display/x11_input.h"
#include "platform/display/x11_text_input.h"

#include <X11/Xutil.h>

#include <algorithm>
#include <cerrno>

namespace layer {

std::unique_ptr<X11Window> X11Window::Open(PixelBuffer screen, std::string* error) {
    std::unique_ptr<X11Connection> connection = X11Connection::Open(error);
    if (!connection) return nullptr;
    std::unique_ptr<X11Window> window(new X11Window(std::move(connection), screen));
    // The constructor reports nothing; a null image_ is the only sign that the window cannot show
    // the pixels.
    if (!window->image_) {
        *error = "cannot set up the X window";
        return nullptr;
    }
    return window;
}

X11Window::X11Window(std::unique_ptr<X11Connection> connection, PixelBuffer screen)
    : connection_(std::move(connection)), screen_(screen) {
    Display* display = connection_->display;
    const int screenNumber = DefaultScreen(display);
    // No larger than X holds a window's side.
    const int factor = std::max(1, std::min(connection_->screen.factor, 32767 / std::max(screen.width, screen.height)));
    area_ = ScaledArea::OfWindow(factor, SIZE{screen.width, screen.height}, SIZE{0, 0});
    const int width = area_.physical.cx, height = area_.physical.cy;
    // The enlarged buffer is allocated only when scaled; at factor 1 it stays empty and the image
    // borrows screen.pixels directly.
    if (factor > 1) enlarged_.assign(size_t(width) * size_t(height), 0);
    window_ = XCreateSimpleWindow(display, RootWindow(display, screenNumber), 0, 0, unsigned(width), unsigned(height),
                                  0, BlackPixel(display, screenNumber), BlackPixel(display, screenNumber));
    // Every program on the layer shows its own screen window; its name tells them apart.
    XStoreName(display, window_, program_invocation_short_name);
    // The screen has one size: keep window managers from resizing it.
    XSizeHints* hints = XAllocSizeHints();
    // Equal minimum and maximum sizes are how the ICCCM hints ask for a window that cannot be
    // resized.
    hints->flags = PMinSize | PMaxSize;
    hints->min_width = hints->max_width = width;
    hints->min_height = hints->max_height = height;
    XSetWMNormalHints(display, window_, hints);
    XFree(hints);
    // Without this protocol a click on the close box would kill the connection and the process.
    Atom deleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);
    XSetWMProtocols(display, window_, &deleteWindow, 1);
    XSelectInput(display, window_,
                 ExposureMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask | KeyPressMask |
                     KeyReleaseMask);
    gc_ = XCreateGC(display, window_, 0, nullptr);
    // Null without an input method; it is passed on to TranslateX11Input as is, and the destructor
    // then skips XDestroyIC.
    inputContext_ = CreateInputContext(connection_->inputMethod, window_);
    // Unscaled, X reads the screen's pixels themselves.
    image_ = CreateBorrowedImage(*connection_, factor > 1 ? enlarged_.data() : screen.pixels, width, height);
    XMapWindow(display, window_);
    XFlush(display);
    connection_->input.WakeIfQueued(display);
}

X11Window::~X11Window() {
    // The image and context go before the window they refer to, while connection_ is still alive,
    // because members are destroyed only after this body.
    DestroyBorrowedImage(image_);
    if (inputContext_) XDestroyIC(inputContext_);
    XFreeGC(connection_->display, gc_);
    XDestroyWindow(connection_->display, window_);
}

void X11Window::Present(RECT changed) {
    // changed is in screen pixels; PhysicalOf scales it to window pixels, and an empty result
    // leaves nothing to put.
    const RECT put = area_.PhysicalOf(changed);
    if (put.left >= put.right || put.top >= put.bottom) return;
    // Only the rectangle being put is enlarged, into the window-sized buffer whose row length in
    // pixels is the window's width.
    if (area_.factor > 1) EnlargePixels(screen_, area_, put, enlarged_.data(), size_t(area_.physical.cx));
    XPutImage(connection_->display, window_, gc_, image_, put.left, put.top, put.left, put.top,
              unsigned(put.right - put.left), unsigned(put.bottom - put.top));
    XFlush(connection_->display);
    connection_->input.WakeIfQueued(connection_->display);
}

int X11Window::InputFd() const { return connection_->input.ReadyFd(); }

void X11Window::HandleEvent(const XEvent& event) {
    if (TranslateX11Input(event, 0, POINT{0, 0}, area_, inputContext_, &connection_->input)) return;
    if (event.type == Expose) {
        const XExposeEvent& e = event.xexpose;
        // The exposed window rectangle goes back to screen coordinates so that Present can scale
        // and redraw it.
        Present(area_.LogicalOf(RECT{e.x, e.y, e.x + e.width, e.y + e.height}));
    }
}

bool X11Window::NextInput(InputEvent* event) {
    return connection_->NextInput(event, [this](const XEvent& e) { HandleEvent(e); });
}

}  // namespace layer
