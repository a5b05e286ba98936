// What the window manager and the resource loaders need from the software GDI.
#pragma once

#include "platform/common/pixel_buffer.h"
#include "platform/gdi32/display_format.h"
#include "platform/win32.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace layer {

// A device context drawing into shared pixels (a window's backing store, the screen):
// logical (0, 0) lies at (originX, originY) of the buffer, and drawing is
// clipped to clip (buffer coordinates). Released with DeleteDC or ReleaseDC.
HDC CreateBufferDC(SharedPixels pixels, int originX, int originY, RECT clip);
// Moves such a context's origin and the clip it may never leave, after its window moved or changed size.
// False, and no last error set, when the context is gone (deleted by its caller).
bool PlaceBufferDC(HDC hdc, int originX, int originY, RECT clip);
// Sets the clip of such a context to clip within the one it was created with (buffer
// coordinates), e.g. to a paint's update rectangle.
void SetBufferDCClip(HDC hdc, RECT clip);

// A bitmap made from a packed DIB (BITMAPINFOHEADER, colour table, bits), as a
// bitmap resource holds it. As a DIB section (LoadImageA with LR_CREATEDIBSECTION)
// it keeps its own depth and colour table; otherwise it becomes a bitmap
// compatible with the screen, or a monochrome one for a one-bit picture
// (LoadBitmapA). nullptr when the data is malformed.
HBITMAP CreateBitmapFromPackedDib(const void* dib, size_t size, bool dibSection);

// The dialog font: "MS Sans Serif" 8 points, mapped to a real font.
HFONT DialogFont();

// A brush the system owns, as a system colour brush is: DeleteObject leaves it alone,
// and its colour changes in place, for everyone holding it, when the scheme changes.
HBRUSH CreateSystemBrush(COLORREF colour);
void SetSystemBrushColour(HBRUSH brush, COLORREF colour);

// Live objects and contexts that callers created and have not released
// (stock objects not counted), to find leaks.
size_t LiveGdiObjectCount();
size_t LiveDcCount();

}  // namespace layer
