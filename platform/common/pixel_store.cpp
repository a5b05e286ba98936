// Pixels shared by their owner and the device contexts drawing into them.
#include "platform/common/pixel_buffer.h"

namespace layer {

std::shared_ptr<PixelStore> PixelStore::Make(int width, int height, uint32_t fill) {
    auto store = std::make_shared<PixelStore>();
    store->Resize(width, height, fill);
    return store;
}

void PixelStore::Resize(int width, int height, uint32_t fill) {
    if (released_) return;
    width_ = width > 0 && height > 0 ? width : 0;
    height_ = width > 0 && height > 0 ? height : 0;
    pixels_.assign(size_t(width_) * size_t(height_), fill);
}

void PixelStore::Release() {
    released_ = true;
    width_ = height_ = 0;
    pixels_.clear();
    pixels_.shrink_to_fit();
}

}  // namespace layer
