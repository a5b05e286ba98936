#include "platform/display/x11_image.h"

#include <X11/Xutil.h>

namespace layer {

XImage* CreateBorrowedImage(const X11Connection& c, uint32_t* pixels, int width, int height) {
    XImage* image = XCreateImage(c.display, c.visual, c.depth, ZPixmap, 0, reinterpret_cast<char*>(pixels), width,
                                 height, 32, width * 4);
    if (image) {
        // The pixels are words in this machine's byte order; Xlib swaps them for a server of the other order.
        const uint16_t probe = 1;
        image->byte_order = *reinterpret_cast<const uint8_t*>(&probe) ? LSBFirst : MSBFirst;
    }
    return image;
}

void DestroyBorrowedImage(XImage* image) {
    if (!image) return;
    image->data = nullptr;  // the pixels belong to someone else
    XDestroyImage(image);
}

}  // namespace layer
