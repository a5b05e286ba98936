// Pixels as the layer keeps them, shared by the GDI, the windows and the display.
#pragma once

#include "platform/win32.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace layer {

// A 32-bit pixel buffer, 0x00RRGGBB per pixel, rows top to bottom, stride = width.
struct PixelBuffer {
    uint32_t* pixels = nullptr;
    int width = 0;
    int height = 0;
};

// Pixels shared by their owner (a window's backing store, the screen) and the
// device contexts drawing into them, so a context never outlives what it draws
// into. A resize replaces the pixels in place, and contexts see the new ones;
// once the owner lets go (Release), drawing through them fails.
class PixelStore {
public:
    static std::shared_ptr<PixelStore> Make(int width, int height, uint32_t fill);
    void Resize(int width, int height, uint32_t fill);
    void Release();
    bool Released() const { return released_; }
    // The pixels as they are now; empty (no pixels) when released or of size 0.
    PixelBuffer Buffer() { return PixelBuffer{pixels_.empty() ? nullptr : pixels_.data(), width_, height_}; }

private:
    std::vector<uint32_t> pixels_;
    int width_ = 0;
    int height_ = 0;
    bool released_ = false;
};
using SharedPixels = std::shared_ptr<PixelStore>;

// COLORREF is 0x00BBGGRR; a pixel is 0x00RRGGBB.
inline uint32_t PixelFromColorref(COLORREF colour) {
    return (uint32_t(GetRValue(colour)) << 16) | (uint32_t(GetGValue(colour)) << 8) | GetBValue(colour);
}

}  // namespace layer
