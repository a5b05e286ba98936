#include "platform/user32/window_surface.h"

#include "platform/display/display_backend.h"
#include "platform/user32/desktop_icon.h"
#include "platform/user32/paint_scheduling.h"
#include "platform/user32/window_geometry.h"
#include "platform/user32/window_ops.h"
#include "platform/user32/window_presentation.h"

namespace layer {
namespace {

// Windows gives a taskbar button to unowned top-level windows that are not tool windows,
// and to any that asks for one.
bool SkipsTaskbar(const Window* w) {
    if (w->exStyle & WS_EX_APPWINDOW) return false;
    return w->owner || (w->exStyle & WS_EX_TOOLWINDOW);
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
    look.skipTaskbar = SkipsTaskbar(w);
    look.popupMenu = look.className == "#32768";
    look.icon = DesktopIcon(w->windowClass->icon);
    return look;
}

// Every top-level window a surface of the desktop, which shows its backing store.
class DesktopSurfaces : public WindowPresentation {
public:
    void Use(SurfaceBackend& surfaces) { surfaces_ = &surfaces; }

    void Created(Window* top) override {
        surfaces_->CreateSurface(SurfaceOf(top), LookOf(top));
        surfaces_->PlaceSurface(SurfaceOf(top), top->rect, top->backing);
    }
    void Destroyed(Window* top) override { surfaces_->DestroySurface(SurfaceOf(top)); }
    void LookChanged(Window* top) override { surfaces_->SetLook(SurfaceOf(top), LookOf(top)); }
    void Placed(Window* top) override {
        surfaces_->PlaceSurface(SurfaceOf(top), top->rect, top->backing);
        // Covering the screen or no longer covering it changes the look (full screen).
        surfaces_->SetLook(SurfaceOf(top), LookOf(top));
    }
    void Shown(Window* top, bool shown, bool activate) override {
        surfaces_->ShowSurface(SurfaceOf(top), shown, activate);
    }
    void Present(RECT screenArea) override {
        // From the top down, to the first window that covers the whole area: what lies under
        // it is hidden, and shows its own pixels again when the desktop uncovers it (Expose).
        for (Window* w : VisibleTopLevels()) {
            RECT part;
            if (!IntersectRect(&part, &screenArea, &w->rect)) continue;
            const bool covers = EqualRect(&part, &screenArea);
            OffsetRect(&part, -w->rect.left, -w->rect.top);
            surfaces_->PresentSurface(SurfaceOf(w), part);
            if (covers) break;
        }
    }
    // Other programs' windows may lie over it on a desktop, whatever our own order.
    void Raise(Window* top, bool) override { surfaces_->RaiseSurface(SurfaceOf(top)); }
    void GrabPointer(Window* top) override { surfaces_->GrabPointer(SurfaceOf(top)); }
    void BeginMove(Window* top, POINT screenPoint) override { surfaces_->BeginMove(SurfaceOf(top), screenPoint); }

private:
    SurfaceBackend* surfaces_ = nullptr;
};

}  // namespace

WindowPresentation& DesktopSurfacesPresentation(SurfaceBackend& surfaces) {
    static DesktopSurfaces desktop;
    desktop.Use(surfaces);
    return desktop;
}

SurfaceId SurfaceOf(const Window* top) { return top ? reinterpret_cast<SurfaceId>(top->hwnd) : 0; }

Window* WindowOfSurface(SurfaceId id) {
    Window* w = WindowFromHandle(reinterpret_cast<HWND>(id));
    return w && IsTopLevel(w) ? w : nullptr;
}

void CreateWindowSurface(Window* top) { CurrentPresentation().Created(top); }
void DestroyWindowSurface(Window* top) { CurrentPresentation().Destroyed(top); }
void UpdateSurfaceLook(Window* top) { CurrentPresentation().LookChanged(top); }
void PlaceWindowSurface(Window* top) { CurrentPresentation().Placed(top); }
void ShowWindowSurface(Window* top, bool shown, bool activate) { CurrentPresentation().Shown(top, shown, activate); }

void RaiseOnScreen(Window* top, bool restacked) {
    if (top->style & WS_VISIBLE) CurrentPresentation().Raise(top, restacked);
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
