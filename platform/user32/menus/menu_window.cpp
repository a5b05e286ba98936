// Layout and drawing of a popup menu in the classic style: a raised 3-D frame, items in
// the menu colours, the highlighted one in the selection colours, greyed ones embossed.
#include "platform/user32/menus/menu_window.h"

#include "platform/gdi32/gdi_internal.h"

namespace layer {
namespace {

constexpr int kFrame = 3;         // the raised edge and a pixel of menu colour inside it
constexpr int kTextIndent = 18;   // room for a check mark at the left
constexpr int kRightMargin = 18;
constexpr int kSeparatorHeight = 9;

ShownMenu* MenuOf(HWND hwnd) { return reinterpret_cast<ShownMenu*>(GetWindowLongPtrA(hwnd, 0)); }

void DrawItemText(HDC hdc, const MenuItem& item, RECT box, COLORREF colour) {
    SetTextColor(hdc, colour);
    box.left += kTextIndent;
    DrawTextA(hdc, item.text.c_str(), -1, &box, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
}

void PaintItem(HDC hdc, const MenuItem& item, RECT box, bool highlighted) {
    if (item.IsSeparator()) {
        RECT line{box.left, box.top + kSeparatorHeight / 2 - 1, box.right, box.top + kSeparatorHeight / 2 + 1};
        DrawEdge(hdc, &line, EDGE_ETCHED, BF_TOP);
        return;
    }
    FillRect(hdc, &box, GetSysColorBrush(highlighted ? COLOR_HIGHLIGHT : COLOR_MENU));
    if (item.CanBeChosen()) {
        DrawItemText(hdc, item, box, GetSysColor(highlighted ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT));
    } else if (highlighted) {
        DrawItemText(hdc, item, box, GetSysColor(COLOR_GRAYTEXT));
    } else {
        // Embossed: a light copy one pixel down and right under the shadow-coloured text.
        RECT light = box;
        OffsetRect(&light, 1, 1);
        DrawItemText(hdc, item, light, GetSysColor(COLOR_BTNHIGHLIGHT));
        DrawItemText(hdc, item, box, GetSysColor(COLOR_BTNSHADOW));
    }
}

void PaintMenu(HWND hwnd, HDC hdc) {
    RECT client;
    GetClientRect(hwnd, &client);
    FillRect(hdc, &client, GetSysColorBrush(COLOR_MENU));
    DrawEdge(hdc, &client, EDGE_RAISED, BF_RECT);
    const ShownMenu* menu = MenuOf(hwnd);
    if (!menu) return;
    HGDIOBJ previousFont = SelectObject(hdc, DialogFont());
    SetBkMode(hdc, TRANSPARENT);
    for (size_t i = 0; i < menu->items.size(); ++i)
        PaintItem(hdc, menu->items[i], menu->itemRects[i], static_cast<int>(i) == menu->highlighted);
    SelectObject(hdc, previousFont);
}

}  // namespace

SIZE LayOutMenu(ShownMenu* menu) {
    HDC hdc = GetDC(nullptr);
    HGDIOBJ previousFont = SelectObject(hdc, DialogFont());
    TEXTMETRICA metrics{};
    GetTextMetricsA(hdc, &metrics);
    const int itemHeight = metrics.tmHeight + 5;
    int width = 0;
    for (const MenuItem& item : menu->items) {
        RECT measure{0, 0, 0, 0};
        DrawTextA(hdc, item.text.c_str(), -1, &measure, DT_LEFT | DT_SINGLELINE | DT_CALCRECT);
        if (measure.right > width) width = measure.right;
    }
    SelectObject(hdc, previousFont);
    ReleaseDC(nullptr, hdc);

    const int itemWidth = kTextIndent + width + kRightMargin;
    menu->itemRects.clear();
    int y = kFrame;
    for (const MenuItem& item : menu->items) {
        const int height = item.IsSeparator() ? kSeparatorHeight : itemHeight;
        menu->itemRects.push_back(RECT{kFrame, y, kFrame + itemWidth, y + height});
        y += height;
    }
    return SIZE{itemWidth + 2 * kFrame, y + kFrame};
}

int MenuItemAt(const ShownMenu& menu, POINT client) {
    for (size_t i = 0; i < menu.itemRects.size(); ++i)
        if (PtInRect(&menu.itemRects[i], client)) return static_cast<int>(i);
    return -1;
}

void AttachShownMenu(HWND window, ShownMenu* menu) {
    SetWindowLongPtrA(window, 0, reinterpret_cast<LONG_PTR>(menu));
    InvalidateRect(window, nullptr, TRUE);
}

LRESULT CALLBACK MenuWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_PAINT: {
            PAINTSTRUCT paint;
            if (HDC hdc = BeginPaint(hwnd, &paint)) PaintMenu(hwnd, hdc);
            EndPaint(hwnd, &paint);
            return 0;
        }
        case WM_ERASEBKGND:
            return 1;  // the paint fills it all
        case WM_MOUSEACTIVATE:
            return MA_NOACTIVATE;  // a menu never takes the activation from its owner
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

}  // namespace layer
