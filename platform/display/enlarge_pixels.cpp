#include "platform/display/enlarge_pixels.h"

#include <algorithm>
#include <cstring>

namespace layer {
namespace {

// Real columns [x, right) of a row from logical columns from column on: one run of the same
// pixel per column, the last one as wide as the remainder makes it.
uint32_t* EnlargeColumns(const uint32_t* source, const ScaledArea& area, long column, long x, long right,
                         uint32_t* target) {
    for (; x < right; ++column) {
        const long runEnd = long(std::min<long long>(right, area.PhysicalX(column + 1)));
        const uint32_t pixel = source[column];
        for (; x < runEnd; ++x) *target++ = pixel;
    }
    return target;
}

// Real columns [left, right) of the logical row source, starting at target.
void EnlargeRow(const uint32_t* source, const ScaledArea& area, long left, long right, uint32_t* target) {
    const int factor = area.factor;
    // Whole blocks first to last but one, in a loop with nothing to decide; a cut first
    // block and the last column, which may be cut or stretched, around them.
    const long firstWhole = (left + factor - 1) / factor;
    const long endWhole = std::max(firstWhole, std::min<long>(right / factor, area.logical.cx - 1));
    target = EnlargeColumns(source, area, area.LogicalAt(left, 0).x, left, std::min(right, firstWhole * factor),
                            target);
    if (factor == 2) {
        for (long column = firstWhole; column < endWhole; ++column, target += 2) target[0] = target[1] = source[column];
    } else {
        for (long column = firstWhole; column < endWhole; ++column, target += factor)
            std::fill_n(target, factor, source[column]);
    }
    const long from = std::max(left, endWhole * factor);
    EnlargeColumns(source, area, area.LogicalAt(from, 0).x, from, right, target);
}

}  // namespace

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
        EnlargeRow(source, area, to.left, to.right, row);
    }
}

}  // namespace layer
