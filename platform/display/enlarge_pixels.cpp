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
        long x = to.left;
        while (x < to.right) {
            const long column = area.LogicalAt(x, 0).x;
            const long runEnd = std::min<long long>(to.right, area.PhysicalX(column + 1));
            std::fill(row + (x - to.left), row + (runEnd - to.left), source[column]);
            x = runEnd;
        }
    }
}

}  // namespace layer
