// The composed screen: the visible top-level windows' backing stores copied in
// z-order over the desktop colour, then shown by the display.
#include "platform/display/display.h"
#include "platform/user32/window_ops.h"
#include "platform/user32/window_presentation.h"

#include <algorithm>

namespace layer {
namespace {

// A window larger than this keeps a backing store of this size; the rest is never shown.
constexpr int kMaxBackingSide = 4096;
}  // namespace

void EnsureBackingStore(Window* top) {
    int width = std::clamp(static_cast<int>(top->rect.right - top->rect.left), 0, kMaxBackingSide);
    int height = std::clamp(static_cast<int>(top->rect.bottom - top->rect.top), 0, kMaxBackingSide);
    uint32_t face = PixelFromColorref(GetSysColor(COLOR_BTNFACE));
    if (!top->backing) {
        top->backing = PixelStore::Make(width, height, face);
        return;
    }
    PixelBuffer now = top->backing->Buffer();
    if (now.width != width || now.height != height) top->backing->Resize(width, height, face);
}

namespace {

void Compose(RECT area) {
    PixelBuffer screen = DisplayScreen();
    RECT bounds = {0, 0, screen.width, screen.height};
    if (!screen.pixels || !IntersectRect(&area, &area, &bounds)) return;
    uint32_t desktop = PixelFromColorref(GetSysColor(COLOR_BACKGROUND));
    for (int y = area.top; y < area.bottom; ++y)
        std::fill_n(screen.pixels + size_t(y) * size_t(screen.width) + size_t(area.left), area.right - area.left,
                    desktop);
    std::vector<Window*> shown = VisibleTopLevels();
    for (auto it = shown.rbegin(); it != shown.rend(); ++it) {
        Window* w = *it;
        PixelBuffer backing = w->backing ? w->backing->Buffer() : PixelBuffer{};
        if (!backing.pixels) continue;
        RECT stored = {w->rect.left, w->rect.top, w->rect.left + backing.width, w->rect.top + backing.height};
        RECT part;
        if (!IntersectRect(&part, &area, &stored)) continue;
        for (int y = part.top; y < part.bottom; ++y) {
            const uint32_t* from = backing.pixels + size_t(y - w->rect.top) * size_t(backing.width) +
                                   size_t(part.left - w->rect.left);
            std::copy_n(from, part.right - part.left,
                        screen.pixels + size_t(y) * size_t(screen.width) + size_t(part.left));
        }
    }
    DisplayPresent(area);
}

// Windows are pixels of the one screen: whatever changes, the area it changed is composed again.
class ComposedScreen : public WindowPresentation {
public:
    // A window's creation, look and place show once its area is composed.
    void Created(Window*) override {}
    void Destroyed(Window*) override {}
    void LookChanged(Window*) override {}
    void Placed(Window*) override {}
    void Shown(Window*, bool, bool) override {}
    void Present(RECT screenArea) override { Compose(screenArea); }
    // Our own screen is unchanged when the order is.
    void Raise(Window* top, bool restacked) override {
        if (restacked) Compose(top->rect);
    }
    // The screen's pointer and its windows' moves are the layer's own already.
    void GrabPointer(Window*) override {}
    void BeginMove(Window*, POINT) override {}
};

}  // namespace

WindowPresentation& ComposedScreenPresentation() {
    static ComposedScreen composed;
    return composed;
}

void ComposeScreen(RECT area) { CurrentPresentation().Present(area); }

}  // namespace layer
