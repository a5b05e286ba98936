// The least an X client does to show the installer's dialog: open the display,
// map one window of the dialog's size (438 x 327) and fill it with pixels from
// its own memory at every expose, until it is ended. desktop_startup_bench
// times it as it times the installer, as the floor of a first frame.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

const int kWidth = 438;
const int kHeight = 327;
const uint32_t kFace = 0x00C0C0C0;  // the dialog face colour

}  // namespace

int main() {
    Display* x = XOpenDisplay(nullptr);
    if (!x) {
        std::fprintf(stderr, "x11_floor_client: no X display\n");
        return 1;
    }
    const int screen = DefaultScreen(x);
    Window window = XCreateSimpleWindow(x, RootWindow(x, screen), 0, 0, kWidth, kHeight, 0, 0, 0);
    XSelectInput(x, window, ExposureMask);
    XMapWindow(x, window);

    // Client-side pixels, as a program drawing in its own memory has them.
    std::vector<uint32_t> pixels(size_t(kWidth) * kHeight, kFace);
    XImage* image = XCreateImage(x, DefaultVisual(x, screen), DefaultDepth(x, screen), ZPixmap, 0,
                                 reinterpret_cast<char*>(pixels.data()), kWidth, kHeight, 32, kWidth * 4);
    GC gc = DefaultGC(x, screen);
    for (;;) {
        XEvent event;
        XNextEvent(x, &event);
        if (event.type == Expose && event.xexpose.count == 0) {
            XPutImage(x, window, gc, image, 0, 0, 0, 0, kWidth, kHeight);
            XFlush(x);
        }
    }
}
