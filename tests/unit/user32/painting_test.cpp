/*
 * Checks when and how windows are painted, using the WindowTest helpers that create windows, drain
 * and log messages and read pixels. PaintIn chains onto the fixture's hook so that WM_PAINT for
 * one window fills its paint area with a single colour and stores rcPaint in lastPaint. Calls for
 * other windows or other messages pass to the hook installed before. The tests cover paint
 * ordering, update regions, parents and children, screen composition in z-order, non-client frame
 * colours, scheme changes and ReleaseDC.
 */
#include "window_fixture.h"

namespace {

constexpr COLORREF kFace = RGB(192, 192, 192);

class PaintingTest : public WindowTest {
protected:
    // Paints the whole update area of a window in one colour.
    void PaintIn(HWND hwnd, COLORREF colour) {
        // Keeping the previous hook lets several PaintIn calls, one per window, work at the same
        // time. With no previous hook the message is reported as unhandled.
        auto previous = hook;
        hook = [=](HWND target, UINT message, WPARAM w, LPARAM l, LRESULT* result) {
            if (target != hwnd || message != WM_PAINT) return previous && previous(target, message, w, l, result);
            PAINTSTRUCT ps;
            HDC hdc = BeginPaint(hwnd, &ps);
            lastPaint = ps.rcPaint;
            HBRUSH brush = CreateSolidBrush(colour);
            HGDIOBJ old = SelectObject(hdc, brush);
            PatBlt(hdc, -1000, -1000, 3000, 3000, PATCOPY);  // the paint's clip keeps it inside
            SelectObject(hdc, old);
            DeleteObject(brush);
            EndPaint(hwnd, &ps);
            *result = 0;
            return true;
        };
    }

    RECT lastPaint = {};
};

TEST_F(PaintingTest, PaintComesOnlyWhenNothingIsPostedAndErasesFirst) {
    HWND hwnd = Make(WS_POPUP | WS_VISIBLE, {10, 10, 110, 110});
    // The posted WM_USER comes out first, and WM_PAINT appears only once no posted message is
    // left.
    PostMessageA(hwnd, WM_USER, 0, 0);
    MSG msg;
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER));
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_PAINT));
    DispatchMessageA(&msg);
    // The class brush erased the client area, and the window was validated.
    EXPECT_EQ(Received(WM_ERASEBKGND, hwnd).size(), 1u);
    EXPECT_EQ(ClientPixel(hwnd, 50, 50), kFace);
    // Handling the paint validated the window, so no further message is waiting.
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE));
}

// The first paint fills the whole window red. The second is limited to the left half, invalidated
// without an erase, so the right half must keep its red.
TEST_F(PaintingTest, OnlyTheInvalidRectangleIsRepainted) {
    HWND hwnd = Make(WS_POPUP | WS_VISIBLE, {0, 0, 200, 100});
    PaintIn(hwnd, RGB(255, 0, 0));
    Drain();
    EXPECT_EQ(ClientPixel(hwnd, 150, 50), RGB(255, 0, 0));
    PaintIn(hwnd, RGB(0, 0, 255));
    RECT part = {0, 0, 100, 100};
    InvalidateRect(hwnd, &part, FALSE);
    RECT update;
    EXPECT_TRUE(GetUpdateRect(hwnd, &update, FALSE));
    EXPECT_TRUE(EqualRect(&update, &part));
    UpdateWindow(hwnd);
    EXPECT_TRUE(EqualRect(&lastPaint, &part));
    EXPECT_EQ(ClientPixel(hwnd, 50, 50), RGB(0, 0, 255));
    EXPECT_EQ(ClientPixel(hwnd, 150, 50), RGB(255, 0, 0));
    // After the paint the update region is empty.
    EXPECT_FALSE(GetUpdateRect(hwnd, &update, FALSE));
}

TEST_F(PaintingTest, ValidatedWindowsGetNoPaint) {
    HWND hwnd = Make(WS_POPUP | WS_VISIBLE, {0, 0, 100, 100});
    // Validating with nullptr clears the update region that showing the window created, so no
    // WM_PAINT is waiting.
    ValidateRect(hwnd, nullptr);
    MSG msg;
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, WM_PAINT, WM_PAINT, PM_NOREMOVE));
    RECT right = {50, 0, 100, 100}, left = {0, 0, 50, 100};
    InvalidateRect(hwnd, nullptr, FALSE);
    // Whole window invalid minus the right half leaves exactly the left half.
    ValidateRect(hwnd, &right);
    RECT update;
    GetUpdateRect(hwnd, &update, FALSE);
    EXPECT_TRUE(EqualRect(&update, &left));
}

TEST_F(PaintingTest, ParentPaintsBeforeItsChildrenAndInvalidatingItRepaintsThem) {
    HWND parent = Make(WS_POPUP | WS_VISIBLE, {0, 0, 200, 200});
    HWND child = Make(WS_CHILD | WS_VISIBLE, {50, 50, 100, 100}, parent, 0, 1);
    PaintIn(parent, RGB(255, 0, 0));
    PaintIn(child, RGB(0, 255, 0));
    Drain();
    std::vector<HWND> painted;
    for (const LoggedMessage& m : Received(WM_PAINT)) painted.push_back(m.hwnd);
    EXPECT_EQ(painted, (std::vector<HWND>{parent, child}));
    EXPECT_EQ(ClientPixel(parent, 10, 10), RGB(255, 0, 0));
    EXPECT_EQ(ClientPixel(child, 10, 10), RGB(0, 255, 0));

    // The parent's paint covers the child's pixels too, so the child repaints after it.
    log.clear();
    // The child covers parent coordinates 50 to 100, so the part of this rectangle that overlaps
    // it, 50 to 70, becomes child coordinates 0 to 20.
    RECT overlap = {40, 40, 70, 70};
    InvalidateRect(parent, &overlap, TRUE);
    RECT update;
    ASSERT_TRUE(GetUpdateRect(child, &update, FALSE));
    EXPECT_EQ(update.left, 0);
    EXPECT_EQ(update.right, 20);
    Drain();
    EXPECT_EQ(ClientPixel(child, 5, 5), RGB(0, 255, 0));

    // Hiding the child lets the parent paint where it was.
    ShowWindow(child, SW_HIDE);
    Drain();
    // (75, 75) lay under the child, so the parent must repaint it red once the child is hidden.
    EXPECT_EQ(ClientPixel(parent, 75, 75), RGB(255, 0, 0));
}

TEST_F(PaintingTest, ScreenShowsWindowsInZOrderOverTheDesktop) {
    HWND below = Make(WS_POPUP | WS_VISIBLE, {0, 0, 100, 100});
    HWND above = Make(WS_POPUP | WS_VISIBLE, {50, 50, 150, 150});
    PaintIn(below, RGB(255, 0, 0));
    PaintIn(above, RGB(0, 0, 255));
    Drain();
    EXPECT_EQ(ScreenPixel(25, 25), RGB(255, 0, 0));
    EXPECT_EQ(ScreenPixel(75, 75), RGB(0, 0, 255));
    // A point that no window covers shows the desktop's background colour.
    EXPECT_EQ(ScreenPixel(300, 300), GetSysColor(COLOR_BACKGROUND));
    // Uncovered without a repaint: the window below kept its picture.
    ShowWindow(above, SW_HIDE);
    EXPECT_EQ(ScreenPixel(75, 75), RGB(255, 0, 0));
    // (120, 120) lay only under the hidden window, so the desktop shows there again.
    EXPECT_EQ(ScreenPixel(120, 120), GetSysColor(COLOR_BACKGROUND));
}

TEST_F(PaintingTest, CaptionAndDialogFrameAreDrawnInTheSchemeColours) {
    HWND hwnd = Make(WS_CAPTION | DS_MODALFRAME | WS_VISIBLE, {100, 100, 300, 200}, nullptr, 0, 0, "Title");
    Drain();
    RECT client;
    GetClientRect(hwnd, &client);
    // A 3-pixel dialog frame on each side takes 6 from each dimension, and the caption takes
    // another SM_CYCAPTION from the height.
    EXPECT_EQ(client.right, 200 - 2 * 3);
    EXPECT_EQ(client.bottom, 100 - 2 * 3 - GetSystemMetrics(SM_CYCAPTION));
    POINT origin = {0, 0};
    ClientToScreen(hwnd, &origin);
    EXPECT_EQ(origin.x, 103);
    // The client origin is 100 plus the 3-pixel frame, and on y it also adds 19 for the caption.
    EXPECT_EQ(origin.y, 103 + 19);
    // Outer to inner, the top-left edges are 3DLIGHT then BTNHIGHLIGHT, and the bottom-right edges
    // are 3DDKSHADOW then BTNSHADOW.
    EXPECT_EQ(ScreenPixel(100, 100), GetSysColor(COLOR_3DLIGHT));
    EXPECT_EQ(ScreenPixel(101, 101), GetSysColor(COLOR_BTNHIGHLIGHT));
    EXPECT_EQ(ScreenPixel(299, 199), GetSysColor(COLOR_3DDKSHADOW));
    EXPECT_EQ(ScreenPixel(298, 198), GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(ScreenPixel(290, 105), GetSysColor(COLOR_ACTIVECAPTION));
    // A control's own style bits that share DS_MODALFRAME's value (ES_AUTOHSCROLL, SS_NOPREFIX) give it no frame.
    HWND control = Make(WS_CHILD | WS_VISIBLE | DS_MODALFRAME, {0, 0, 40, 20}, hwnd, 0, 1);
    GetClientRect(control, &client);
    EXPECT_EQ(client.right, 40);
    EXPECT_EQ(client.bottom, 20);
    // Another window activated: the caption turns inactive.
    Make(WS_POPUP | WS_VISIBLE, {0, 0, 10, 10});
    Drain();
    EXPECT_EQ(ScreenPixel(290, 105), GetSysColor(COLOR_INACTIVECAPTION));
}

TEST_F(PaintingTest, ChangedSchemeRepaintsEverythingInTheNewColours) {
    HWND hwnd = Make(WS_POPUP | WS_VISIBLE, {0, 0, 100, 100});
    Drain();
    HBRUSH faceBrush = GetSysColorBrush(COLOR_BTNFACE);
    INT index = COLOR_BTNFACE;
    COLORREF teal = RGB(0, 128, 128);
    ASSERT_TRUE(SetSysColors(1, &index, &teal));
    // SetSysColors must send WM_SYSCOLORCHANGE to the window exactly once.
    EXPECT_EQ(Received(WM_SYSCOLORCHANGE, hwnd).size(), 1u);
    Drain();
    EXPECT_EQ(ClientPixel(hwnd, 50, 50), teal);
    // The brush handed out before keeps its handle and follows the scheme.
    EXPECT_EQ(GetSysColorBrush(COLOR_BTNFACE), faceBrush);
    COLORREF grey = RGB(192, 192, 192);
    // Puts the face colour back to the grey that kFace names.
    SetSysColors(1, &index, &grey);
}

TEST_F(PaintingTest, ReleaseDCReleasesOnlyWindowContextsAndEachOnce) {
    HWND hwnd = Make(WS_POPUP | WS_VISIBLE, {0, 0, 100, 100});
    HDC memory = CreateCompatibleDC(nullptr);
    // A memory context is not a window context, so ReleaseDC returns 0 and leaves it usable.
    EXPECT_EQ(ReleaseDC(hwnd, memory), 0);
    EXPECT_NE(GetObjectType(memory), 0u);  // still usable
    DeleteDC(memory);
    HDC window = GetDC(hwnd);
    EXPECT_EQ(ReleaseDC(hwnd, window), 1);
    // A window context is released once; releasing it a second time returns 0.
    EXPECT_EQ(ReleaseDC(hwnd, window), 0);
}

}  // namespace
