/*
 * Paints a window's frame, its caption bar with the close box and title, and its client edge
 * through a DC on the whole window, then recomposes the screen over it. PaintNonClient narrows one
 * rectangle inward as each part is drawn (the frame rings, then the caption strip, then the sunken
 * client edge), so each part lands just inside the one before. The close box follows the window's
 * closeState and is drawn etched when Close is greyed.
 */
#include "platform/user32/nonclient_paint.h"

#include "platform/user32/paint_scheduling.h"
#include "platform/user32/window_geometry.h"
#include "platform/user32/window_ops.h"

namespace layer {
namespace {

// An empty or inverted rectangle draws nothing; otherwise the area is filled with the system
// colour's brush.
void Fill(HDC hdc, int left, int top, int right, int bottom, int colourIndex) {
    if (right <= left || bottom <= top) return;
    HGDIOBJ old = SelectObject(hdc, GetSysColorBrush(colourIndex));
    PatBlt(hdc, left, top, right - left, bottom - top, PATCOPY);
    SelectObject(hdc, old);
}

// A one-pixel ring in one colour; r steps inside it.
// The close box's cross, 7 pixels each way around (cx, cy), two pixels thick.
void DrawCross(HDC hdc, int cx, int cy, int colourIndex) {
    // Each step i draws two 2-by-1 runs on the two diagonals: i = -3 fills (cx-3..cx-2, cy-3) and
    // (cx-3..cx-2, cy+3), so there are 7 rows each way.
    for (int i = -3; i <= 3; ++i) {
        Fill(hdc, cx + i, cy + i, cx + i + 2, cy + i + 1, colourIndex);
        Fill(hdc, cx + i, cy - i, cx + i + 2, cy - i + 1, colourIndex);
    }
}

void FlatRing(HDC hdc, RECT* r, int colourIndex) {
    FrameRect(hdc, r, GetSysColorBrush(colourIndex));
    InflateRect(r, -1, -1);
}

HFONT CaptionFont() {
    static HFONT font = CreateFontA(-11, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                                    CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, "MS Sans Serif");
    return font;
}

// Dialog and thick frames get a raised edge and one face-coloured ring, and thick frames get a
// second ring; a plain WS_BORDER gets one ring in the frame colour.
void DrawFrame(HDC hdc, const Window* w, RECT* r) {
    if ((w->style & (WS_THICKFRAME | WS_DLGFRAME)) || (w->exStyle & WS_EX_DLGMODALFRAME)) {
        DrawEdge(hdc, r, EDGE_RAISED, BF_RECT | BF_ADJUST);
        FlatRing(hdc, r, COLOR_BTNFACE);
        if (w->style & WS_THICKFRAME) FlatRing(hdc, r, COLOR_BTNFACE);
    } else if (w->style & WS_BORDER) {
        FlatRing(hdc, r, COLOR_WINDOWFRAME);
    }
}

void DrawCaption(HDC hdc, const Window* w, RECT* r, bool active) {
    int height = GetSystemMetrics(SM_CYCAPTION);
    // The bar stops one pixel short of the caption height, leaving room for the face-coloured
    // line, while r->top moves down by the full height.
    RECT bar = {r->left, r->top, r->right, r->top + height - 1};
    Fill(hdc, bar.left, bar.top, bar.right, bar.bottom, active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION);
    // The line under the caption is the frame's face colour.
    Fill(hdc, bar.left, bar.bottom, bar.right, bar.bottom + 1, COLOR_BTNFACE);
    r->top += height;
    if (w->style & WS_SYSMENU) {
        // The close box: a small raised button with a cross.
        RECT box = CloseBoxInWindow(w);
        // The title's area ends at the close box, so the text is clipped before it.
        bar.right = box.left;
        RECT face = box;
        DrawEdge(hdc, &face, EDGE_RAISED, BF_RECT | BF_SOFT | BF_MIDDLE);
        int cx = (box.left + box.right) / 2 - 1, cy = (box.top + box.bottom) / 2 - 1;
        // Greyed, the cross is etched: a highlight below and right of a grey one.
        const bool greyed = w->closeState != 0;
        if (greyed) DrawCross(hdc, cx + 1, cy + 1, COLOR_BTNHIGHLIGHT);
        DrawCross(hdc, cx, cy, greyed ? COLOR_GRAYTEXT : COLOR_BTNTEXT);
    }
    if (w->text.empty()) return;
    HGDIOBJ oldFont = SelectObject(hdc, CaptionFont());
    SetBkMode(hdc, TRANSPARENT);
    SetTextColor(hdc, GetSysColor(active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
    SIZE extent = {};
    GetTextExtentPoint32A(hdc, w->text.c_str(), static_cast<int>(w->text.size()), &extent);
    RECT clip = {bar.left + 2, bar.top, bar.right - 2, bar.bottom};
    // The title is centred vertically in the bar and clipped two pixels inside its ends.
    ExtTextOutA(hdc, clip.left, bar.top + (bar.bottom - bar.top - extent.cy) / 2, ETO_CLIPPED, &clip,
                w->text.c_str(), static_cast<UINT>(w->text.size()), nullptr);
    SelectObject(hdc, oldFont);
}

}  // namespace

void PaintNonClient(HWND hwnd) {
    Window* w = WindowFromHandle(hwnd);
    if (!w || !IsShownOnScreen(w)) return;
    HDC hdc = CreateWindowDC(w, true);
    if (!hdc) return;
    RECT r = {0, 0, w->rect.right - w->rect.left, w->rect.bottom - w->rect.top};
    DrawFrame(hdc, w, &r);
    // The caption is drawn in the active colours when the window's top-level ancestor is the
    // active window.
    if ((w->style & WS_CAPTION) == WS_CAPTION) DrawCaption(hdc, w, &r, TopLevelAncestor(w)->hwnd == Wm().active);
    if (w->exStyle & WS_EX_CLIENTEDGE) DrawEdge(hdc, &r, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
    ReleaseWindowDC(hdc);
    ComposeScreen(ScreenRectOf(w));
}

}  // namespace layer
