// The system colour brushes: what painting does with one handed out before the
// scheme changed, with the (HBRUSH)(COLOR_x + 1) form, and with brushes a program deleted.
#include "conformance/check.h"
#include "platform/win32.h"
#include "support/gdi_canvas.h"

#include <cstring>

namespace {

// One system colour changed for the life of the scope, then put back.
class SchemeColour {
public:
    SchemeColour(int index, COLORREF colour) : index_(index), saved_(GetSysColor(index)) {
        SetSysColors(1, &index_, &colour);
    }
    ~SchemeColour() { SetSysColors(1, &index_, &saved_); }
    SchemeColour(const SchemeColour&) = delete;
    SchemeColour& operator=(const SchemeColour&) = delete;

private:
    INT index_;
    COLORREF saved_;
};

enum class Painter { FillRect, FrameRect, SelectAndPatBlt, EraseBackground };

// The colour one pixel takes when the painter draws over white with the brush.
COLORREF PaintedWith(Painter painter, HBRUSH brush, COLORREF ground = RGB(255, 255, 255)) {
    gdi_test::Canvas canvas(8, 8, ground);
    RECT all = {0, 0, 8, 8};
    switch (painter) {
        case Painter::FillRect: FillRect(canvas.dc, &all, brush); break;
        case Painter::FrameRect: FrameRect(canvas.dc, &all, brush); break;
        case Painter::SelectAndPatBlt: {
            HGDIOBJ previous = SelectObject(canvas.dc, brush);
            PatBlt(canvas.dc, 0, 0, 8, 8, PATCOPY);
            if (previous) SelectObject(canvas.dc, previous);
            break;
        }
        case Painter::EraseBackground: {
            WNDCLASSA wc;
            std::memset(&wc, 0, sizeof wc);
            wc.lpfnWndProc = DefWindowProcA;
            wc.hbrBackground = brush;
            wc.lpszClassName = "ConformanceBrushBackground";
            RegisterClassA(&wc);
            HWND hwnd = CreateWindowExA(0, wc.lpszClassName, "", WS_POPUP, 0, 0, 8, 8, nullptr, nullptr,
                                        GetModuleHandleA(nullptr), nullptr);
            SendMessageA(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(canvas.dc), 0);
            DestroyWindow(hwnd);
            UnregisterClassA(wc.lpszClassName, GetModuleHandleA(nullptr));
            break;
        }
    }
    return canvas.At(0, 0);
}

const Painter kPainters[] = {Painter::FillRect, Painter::FrameRect, Painter::SelectAndPatBlt,
                             Painter::EraseBackground};

}  // namespace

CONFORMANCE_TEST(SysColorBrushesFollowTheScheme) {
    const COLORREF teal = RGB(0, 128, 128);
    HBRUSH handedOutBefore = GetSysColorBrush(COLOR_BTNFACE);
    {
        SchemeColour changed(COLOR_BTNFACE, teal);
        CHECK_EQ(GetSysColor(COLOR_BTNFACE), teal);
        // The colour index form names the current colour.
        CHECK_EQ(PaintedWith(Painter::FillRect, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1)), teal);
        CHECK_EQ(PaintedWith(Painter::EraseBackground, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1)), teal);
        // The brush keeps its handle and takes the new colour, wherever it is used, as
        // documented; Wine hands out a new brush and deletes the old one.
        TODO_WINE(CHECK(GetSysColorBrush(COLOR_BTNFACE) == handedOutBefore));
        for (Painter painter : kPainters) TODO_WINE(CHECK_EQ(PaintedWith(painter, handedOutBefore), teal));
    }
    TODO_WINE(CHECK_EQ(PaintedWith(Painter::FillRect, handedOutBefore), GetSysColor(COLOR_BTNFACE)));
}

CONFORMANCE_TEST(SysColorBrushesSurviveDeleteObject) {
    HBRUSH shadow = GetSysColorBrush(COLOR_BTNSHADOW);
    DeleteObject(shadow);
    CHECK_EQ(GetObjectType(shadow), static_cast<DWORD>(OBJ_BRUSH));
    CHECK(GetSysColorBrush(COLOR_BTNSHADOW) == shadow);
    for (Painter painter : kPainters) CHECK_EQ(PaintedWith(painter, shadow), GetSysColor(COLOR_BTNSHADOW));
}

CONFORMANCE_TEST(PaintingWithADeletedBrushPaintsNothing) {
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    CHECK(DeleteObject(red));
    // Wine paints with the brush the context already holds instead.
    const COLORREF black = RGB(0, 0, 0), white = RGB(255, 255, 255);
    for (Painter painter : {Painter::FillRect, Painter::FrameRect, Painter::EraseBackground}) {
        const COLORREF painted = PaintedWith(painter, red, black);
        CHECK(painted == black || broken(painted == white));
    }
    gdi_test::Canvas canvas(8, 8);
    RECT all = {0, 0, 8, 8};
    const int filled = FillRect(canvas.dc, &all, red);
    CHECK(filled == 0 || broken(filled == 1));
    CHECK_EQ(FrameRect(canvas.dc, &all, red), 0);
}
