// An XImage over pixels someone else owns (its data is never freed by Xlib), in this machine's byte order.
#pragma once

#include "platform/display/x11_connection.h"

#include <cstdint>

namespace layer {

XImage* CreateBorrowedImage(const X11Connection& c, uint32_t* pixels, int width, int height);
void DestroyBorrowedImage(XImage* image);

}  // namespace layer
