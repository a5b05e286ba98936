// Device contexts on windows: BeginPaint/EndPaint and GetDC/ReleaseDC, all
// drawing into the top-level window's backing store.
#include "platform/display/display.h"
#include "platform/user32/paint_scheduling.h"
#include "platform/user32/window_geometry.h"
#include "platform/user32/window_ops.h"

#include <map>

namespace layer {
namespace {

// A context GetDC or BeginPaint gave out: only these are released, and each once. Each
// follows its window when the window moves or changes size, and dies with it.
struct WindowDC {
    HWND hwnd = nullptr;  // nullptr: the desktop's context on the screen
    bool frame = false;
    bool painting = false;
    RECT paintInTop = {};  // BeginPaint's update rectangle, in the top-level window
};

std::map<HDC, WindowDC>& WindowDCs() {
    static std::map<HDC, WindowDC> dcs;
    return dcs;
}

// The visible client area (or the whole window) of w on the screen.
RECT VisibleAreaOnScreen(Window* w, bool frame) {
    Window* top = TopLevelAncestor(w);
    RECT area = VisibleClientInTopLevel(w);
    if (frame) {
        area = RectInTopLevel(w);
        if (Window* parent = WindowFromHandle(w->parent)) {
            RECT parentClient = VisibleClientInTopLevel(parent);
            if (!IntersectRect(&area, &area, &parentClient)) SetRectEmpty(&area);
        }
    }
    OffsetRect(&area, top->rect.left, top->rect.top);
    return area;
}

void ShowOnScreen(Window* w, RECT screenArea) {
    if (IsShownOnScreen(w) && !IsRectEmpty(&screenArea)) ComposeScreen(screenArea);
}

// Where a context on w draws in its top-level window's backing store: the origin and the clip.
bool PlaceOnWindow(HDC hdc, Window* w, const WindowDC& record) {
    Window* top = TopLevelAncestor(w);
    RECT inTop = RectInTopLevel(w);
    POINT origin = {inTop.left, inTop.top};
    RECT clip = VisibleAreaOnScreen(w, record.frame);
    OffsetRect(&clip, -top->rect.left, -top->rect.top);
    if (!record.frame) {
        RECT client = ClientRectInWindow(w);
        origin.x += client.left;
        origin.y += client.top;
    }
    // Nothing of a hidden window may reach the pixels of what lies under it.
    if (!IsShownOnScreen(w)) SetRectEmpty(&clip);
    if (!PlaceBufferDC(hdc, origin.x, origin.y, clip)) return false;
    if (record.painting) SetBufferDCClip(hdc, record.paintInTop);
    return true;
}

HDC AddWindowDC(SharedPixels pixels, Window* w, WindowDC record) {
    HDC hdc = CreateBufferDC(std::move(pixels), 0, 0, RECT{});
    if (!hdc) return nullptr;
    WindowDCs()[hdc] = record;
    if (w) PlaceOnWindow(hdc, w, record);
    return hdc;
}

}  // namespace

bool ReleaseWindowDC(HDC hdc) {
    if (!WindowDCs().erase(hdc)) return false;
    DeleteDC(hdc);
    return true;
}

HDC CreateWindowDC(Window* w, bool frame) {
    Window* top = TopLevelAncestor(w);
    EnsureBackingStore(top);
    return AddWindowDC(top->backing, w, WindowDC{w->hwnd, frame});
}

void FollowWindowDCs() {
    auto& dcs = WindowDCs();
    for (auto it = dcs.begin(); it != dcs.end();) {
        Window* w = WindowFromHandle(it->second.hwnd);
        // A context its caller deleted instead of releasing is forgotten here.
        if (w && !PlaceOnWindow(it->first, w, it->second))
            it = dcs.erase(it);
        else
            ++it;
    }
}

void ReleaseWindowDCsOf(HWND hwnd) {
    auto& dcs = WindowDCs();
    for (auto it = dcs.begin(); it != dcs.end();) {
        if (it->second.hwnd != hwnd) {
            ++it;
            continue;
        }
        DeleteDC(it->first);
        it = dcs.erase(it);
    }
}

}  // namespace layer

using namespace layer;

HDC WINAPI BeginPaint(HWND hwnd, PAINTSTRUCT* paint) {
    Window* w = CheckedWindow(hwnd);
    if (!w) return nullptr;
    if (!paint) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    FinishPaintMessage(hwnd);
    if (!(w = WindowFromHandle(hwnd))) return nullptr;
    *paint = PAINTSTRUCT{};
    paint->rcPaint = w->update;
    bool erase = w->erasePending;
    SetRectEmpty(&w->update);
    w->erasePending = false;
    RECT inTop = VisibleClientInTopLevel(w);
    RECT clientInTop = ClientRectInWindow(w);
    RECT windowInTop = RectInTopLevel(w);
    RECT updateInTop = paint->rcPaint;
    OffsetRect(&updateInTop, windowInTop.left + clientInTop.left, windowInTop.top + clientInTop.top);
    if (!IntersectRect(&updateInTop, &updateInTop, &inTop) || !IsShownOnScreen(w)) SetRectEmpty(&updateInTop);
    Window* top = TopLevelAncestor(w);
    EnsureBackingStore(top);
    HDC hdc = AddWindowDC(top->backing, w, WindowDC{hwnd, false, true, updateInTop});
    if (!hdc) return nullptr;
    paint->hdc = hdc;
    paint->fErase = TRUE;
    if (erase) paint->fErase = SendMessageA(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(hdc), 0) ? FALSE : TRUE;
    return hdc;
}

BOOL WINAPI EndPaint(HWND hwnd, const PAINTSTRUCT* paint) {
    if (!paint) return FALSE;
    ReleaseWindowDC(paint->hdc);
    Window* w = CheckedWindow(hwnd);
    if (!w) return FALSE;
    POINT origin = ClientOriginOnScreen(w);
    RECT area = paint->rcPaint;
    OffsetRect(&area, origin.x, origin.y);
    RECT visible = VisibleAreaOnScreen(w, false);
    if (IntersectRect(&area, &area, &visible)) ShowOnScreen(w, area);
    return TRUE;
}

HDC WINAPI GetDC(HWND hwnd) {
    if (!hwnd) hwnd = Wm().desktop;
    Window* w = CheckedWindow(hwnd);
    if (!w) return nullptr;
    if (hwnd != Wm().desktop) return CreateWindowDC(w, false);
    HDC hdc = AddWindowDC(DisplayScreenPixels(), nullptr, WindowDC{});
    if (hdc) PlaceBufferDC(hdc, 0, 0, w->rect);
    return hdc;
}

int WINAPI ReleaseDC(HWND hwnd, HDC hdc) {
    if (!ReleaseWindowDC(hdc)) return 0;
    Window* w = WindowFromHandle(hwnd);
    if (w && hwnd != Wm().desktop) ShowOnScreen(w, VisibleAreaOnScreen(w, false));
    return 1;
}
