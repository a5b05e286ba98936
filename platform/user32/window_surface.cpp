#include "platform/user32/window_surface.h"

#include "platform/user32/icon_image.h"
#include "platform/user32/paint_scheduling.h"
#include "platform/user32/window_geometry.h"
#include "platform/user32/window_ops.h"

namespace layer {
namespace {

bool Managed() { return DisplayManagesWindows(); }

// The class icon as the desktop takes it: width, height, then 0xAARRGGBB pixels.
std::vector<unsigned long> DesktopIcon(HICON handle) {
    const IconImage* icon = IconFromHandle(handle);
    if (!icon || icon->width <= 0 || icon->height <= 0) return {};
    std::vector<unsigned long> data = {static_cast<unsigned long>(icon->width),
                                       static_cast<unsigned long>(icon->height)};
    for (size_t i = 0; i < icon->pixels.size(); ++i) {
        const uint32_t bgr = icon->pixels[i];
        const bool opaque = i < icon->opaque.size() && icon->opaque[i];
        data.push_back((opaque ? 0xFF000000ul : 0) | PixelFromColorref(bgr));
    }
    return data;
}

SurfaceLook LookOf(const Window* w) {
    SurfaceLook look;
    look.title = w->text;
    look.className = w->windowClass->name;
    look.owner = w->owner ? SurfaceOf(WindowFromHandle(w->owner)) : 0;
    look.topmost = (w->exStyle & WS_EX_TOPMOST) != 0;
    look.dialog = w->isDialog || (w->exStyle & WS_EX_DLGMODALFRAME);
    const SIZE screen = DisplaySize();
    look.fullScreen = !(w->style & WS_CAPTION) && w->rect.left <= 0 && w->rect.top <= 0 &&
                      w->rect.right >= screen.cx && w->rect.bottom >= screen.cy;
    look.closeBox = CloseBoxWorks(w);
    look.icon = DesktopIcon(w->windowClass->icon);
    return look;
}

}  // namespace

SurfaceId SurfaceOf(const Window* top) { return top ? reinterpret_cast<SurfaceId>(top->hwnd) : 0; }

Window* WindowOfSurface(SurfaceId id) {
    Window* w = WindowFromHandle(reinterpret_cast<HWND>(id));
    return w && IsTopLevel(w) ? w : nullptr;
}

void CreateWindowSurface(Window* top) {
    if (!Managed()) return;
    DisplayCreateSurface(SurfaceOf(top), LookOf(top));
    DisplayPlaceSurface(SurfaceOf(top), top->rect, top->backing);
}

void DestroyWindowSurface(Window* top) {
    if (Managed()) DisplayDestroySurface(SurfaceOf(top));
}

void UpdateSurfaceLook(Window* top) {
    if (Managed()) DisplaySetLook(SurfaceOf(top), LookOf(top));
}

void PlaceWindowSurface(Window* top) {
    if (!Managed()) return;
    DisplayPlaceSurface(SurfaceOf(top), top->rect, top->backing);
    // Covering the screen or no longer covering it changes the look (full screen).
    DisplaySetLook(SurfaceOf(top), LookOf(top));
}

void ShowWindowSurface(Window* top, bool shown, bool activate) {
    if (Managed()) DisplayShowSurface(SurfaceOf(top), shown, activate);
}

void PresentWindowsIn(RECT screenArea) {
    // From the top down, to the first window that covers the whole area: what lies under
    // it is hidden, and shows its own pixels again when the desktop uncovers it (Expose).
    for (Window* w : VisibleTopLevels()) {
        RECT part;
        if (!IntersectRect(&part, &screenArea, &w->rect)) continue;
        const bool covers = EqualRect(&part, &screenArea);
        OffsetRect(&part, -w->rect.left, -w->rect.top);
        DisplayPresentSurface(SurfaceOf(w), part);
        if (covers) break;
    }
}

void RaiseOnScreen(Window* top) {
    if (!(top->style & WS_VISIBLE)) return;
    if (Managed())
        DisplayRaiseSurface(SurfaceOf(top));
    else
        ComposeScreen(top->rect);
}

void HandleSurfaceEvent(const InputEvent& event) {
    Window* w = WindowOfSurface(event.surface);
    if (!w) return;
    HWND hwnd = w->hwnd;
    switch (event.kind) {
    case InputKind::Moved: {
        // The desktop moved it: the window learns where it is, nothing is repainted.
        OffsetRect(&w->rect, event.x - w->rect.left, event.y - w->rect.top);
        FollowWindowDCs();
        SendMessageA(hwnd, WM_MOVE, 0, MAKELPARAM(event.x, event.y));
        break;
    }
    case InputKind::CloseRequest: {
        // Only a window with a working close box may be closed from outside, as from its close box.
        if (CloseBoxWorks(w) && !(w->style & WS_DISABLED)) PostMessageA(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
        break;
    }
    case InputKind::FocusGained:
        if ((w->style & WS_VISIBLE) && !(w->style & WS_DISABLED)) ActivateWindow(hwnd, false);
        break;
    case InputKind::FocusLost:
        if (Wm().active == hwnd) DeactivateWindow(hwnd);
        break;
    default:
        break;
    }
}

}  // namespace layer
