// Writing a pixel buffer as a PNG file.
#pragma once

#include "platform/common/pixel_buffer.h"

#include <string>

namespace layer {

// Writes the buffer as an 8-bit RGB PNG. The file appears whole or not at all:
// it is written beside the target and renamed into place, so a reader never
// sees a half-written picture. False on any failure.
bool WritePngFile(const PixelBuffer& buffer, const std::string& path);

// Encodes the buffer as an 8-bit RGBA PNG in memory; opacity holds one byte per
// pixel, non-zero where the pixel is opaque. False on any failure.
bool EncodePngWithAlpha(const PixelBuffer& buffer, const uint8_t* opacity, std::string* out);

}  // namespace layer
