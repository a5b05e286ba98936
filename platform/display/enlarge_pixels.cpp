#include "platform/display/enlarge_pixels.h"

#include <algorithm>
#include <cstring>

namespace layer {

void EnlargePixels(const PixelBuffer& from, const ScaledArea& area, RECT to, uint32_t* out, size_t outStride) {
    to = RECT{std::max<LONG>(to.left, 0), std::max<LONG>(to.top, 0), std::min<LONG>(to.right, area.physical.cx),
              std::min<LONG>(to.bottom, area.physical.cy)};
    if (to.left >= to.right || to.top >= to.bottom || from.width != area.logical.cx ||
        from.height != area.logical.cy)
        return;
    const size_t rowBytes = size_t(to.right - to.left) * sizeof(uint32_t);
    long lastSourceRow = -1;
    for (long y = to.top; y < to.bottom; ++y) {
        uint32_t* row = out + size_t(y) * outStride + size_t(to.left);
        const long sourceRow = area.LogicalAt(0, y).y;
        // The other rows of a block repeat its first.
        if (sourceRow == lastSourceRow) {
            std::memcpy(row, row - outStride, rowBytes);
            continue;
        }
        lastSourceRow = sourceRow;
        const uint32_t* source = from.pixels + size_t(sourceRow) * size_t(from.width);
        if (area.factor == 1) {
            std::memcpy(row, source + to.left, rowBytes);
            continue;
        }
        // One run of the same pixel per logical column, the last one as wide as the remainder makes it.
        uint32_t* target = row;
        for (long column = area.LogicalAt(to.left, 0).x, x = to.left; x < to.right; ++column) {
            const long runEnd = long(std::min<long long>(to.right, area.PhysicalX(column + 1)));
            const uint32_t pixel = source[column];
            for (; x < runEnd; ++x) *target++ = pixel;
        }
    }
}

}  // namespace layer
