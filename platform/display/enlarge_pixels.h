// Nearest-neighbour enlargement of logical pixels into the real pixels that show them.
#pragma once

#include "platform/common/pixel_buffer.h"
#include "platform/display/display_scale.h"

#include <cstddef>
#include <cstdint>

namespace layer {

// Writes the real pixels of rectangle to (within area.physical) into out, an image of
// area.physical's size with rows of outStride pixels, from from (of area.logical's size).
void EnlargePixels(const PixelBuffer& from, const ScaledArea& area, RECT to, uint32_t* out, size_t outStride);

}  // namespace layer
