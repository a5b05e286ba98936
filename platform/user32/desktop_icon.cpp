/*
 * Turns an icon handle into the `_NET_WM_ICON` layout that desktops read. DesktopIcon looks the
 * icon up and appends a 16-pixel copy and then a 32-pixel copy, each led by its width and height.
 * AppendScaled builds each copy by box filtering: colour is averaged over the opaque source pixels
 * only, and alpha is set by the share of covered pixels that are opaque.
 */
#include "platform/user32/desktop_icon.h"

#include "platform/common/pixel_buffer.h"
#include "platform/user32/icon_image.h"

#include <algorithm>

namespace layer {
namespace {

// Appends the icon at size x size: each pixel the average of the source pixels it covers
// (one source pixel when enlarging), transparent in proportion to the transparent ones.
void AppendScaled(const IconImage& icon, int size, std::vector<unsigned long>* out) {
    out->push_back(static_cast<unsigned long>(size));
    out->push_back(static_cast<unsigned long>(size));
    for (int y = 0; y < size; ++y) {
        // This picks the source rows that output row y covers. Example: a 32-pixel icon shrunk to
        // 16 gives row 3 the rows 6 to 7. When enlarging 16 to 32, row 0 gets 0 to 0, and the
        // max() raises bottom to 1 so each output row covers at least one source row.
        const int top = y * icon.height / size, bottom = std::max(top + 1, (y + 1) * icon.height / size);
        for (int x = 0; x < size; ++x) {
            const int left = x * icon.width / size, right = std::max(left + 1, (x + 1) * icon.width / size);
            unsigned long red = 0, green = 0, blue = 0, opaque = 0, count = 0;
            for (int sy = top; sy < bottom; ++sy)
                for (int sx = left; sx < right; ++sx) {
                    const size_t i = size_t(sy) * size_t(icon.width) + size_t(sx);
                    ++count;
                    // count goes up before this check, so pixels missing from either array count
                    // as transparent.
                    if (i >= icon.pixels.size() || i >= icon.opaque.size() || !icon.opaque[i]) continue;
                    const uint32_t rgb = PixelFromColorref(icon.pixels[i]);
                    red += (rgb >> 16) & 0xFF;
                    green += (rgb >> 8) & 0xFF;
                    blue += rgb & 0xFF;
                    ++opaque;
                }
            if (!opaque) {
                // A fully transparent block becomes the all-zero pixel.
                out->push_back(0);
                continue;
            }
            // Example: 3 of 4 covered pixels opaque gives alpha 255*3/4 = 191. Colour is divided
            // by the opaque count only, so edges do not darken toward black.
            const unsigned long alpha = 255 * opaque / count;
            out->push_back(alpha << 24 | (red / opaque) << 16 | (green / opaque) << 8 | blue / opaque);
        }
    }
}

}  // namespace

std::vector<unsigned long> DesktopIcon(HICON handle) {
    const IconImage* icon = IconFromHandle(handle);
    // An unknown icon or one with no area gives empty data.
    if (!icon || icon->width <= 0 || icon->height <= 0) return {};
    std::vector<unsigned long> data;
    AppendScaled(*icon, 16, &data);
    AppendScaled(*icon, 32, &data);
    return data;
}

}  // namespace layer
