// Device contexts never outlive the pixels they draw into: a window's context
// follows its window's new size, and dies with the window.
#include "platform/gdi32/gdi_internal.h"
#include "unit/user32/window_fixture.h"

namespace {

class WindowDcLifetime : public WindowTest {};

TEST_F(WindowDcLifetime, ContextOfAResizedWindowDrawsIntoItsNewPixels) {
    HWND w = Make(WS_POPUP | WS_VISIBLE, RECT{0, 0, 50, 50});
    Drain();
    HDC dc = GetDC(w);
    ASSERT_NE(dc, nullptr);
    ASSERT_TRUE(MoveWindow(w, 0, 0, 400, 400, TRUE));
    Drain();
    EXPECT_TRUE(PatBlt(dc, 0, 0, 40, 40, BLACKNESS));
    EXPECT_TRUE(PatBlt(dc, 350, 350, 40, 40, BLACKNESS));  // the clip grew with the window
    EXPECT_EQ(ReleaseDC(w, dc), 1);
    EXPECT_EQ(ScreenPixel(10, 10), RGB(0, 0, 0));
    EXPECT_EQ(ScreenPixel(360, 360), RGB(0, 0, 0));

    dc = GetDC(w);
    ASSERT_TRUE(MoveWindow(w, 0, 0, 30, 20, TRUE));
    Drain();
    EXPECT_TRUE(PatBlt(dc, 0, 0, 400, 400, WHITENESS));  // clipped to the smaller window
    EXPECT_EQ(GetPixel(dc, 29, 19), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(dc, 30, 19), CLR_INVALID);
    EXPECT_EQ(ReleaseDC(w, dc), 1);
    EXPECT_EQ(ScreenPixel(35, 5), GetSysColor(COLOR_BACKGROUND));
}

TEST_F(WindowDcLifetime, ContextsOfADestroyedWindowAreStale) {
    struct Case {
        const char* name;
        bool child;  // a context on a child, whose top-level window is destroyed
    } cases[] = {{"top-level", false}, {"child", true}};
    const size_t liveBefore = layer::LiveDcCount();
    for (const Case& c : cases) {
        HWND top = Make(WS_POPUP | WS_VISIBLE, RECT{0, 0, 50, 50});
        HWND target = c.child ? Make(WS_CHILD | WS_VISIBLE, RECT{5, 5, 25, 25}, top) : top;
        HDC dc = GetDC(target);
        ASSERT_NE(dc, nullptr) << c.name;
        ASSERT_TRUE(DestroyWindow(top)) << c.name;
        EXPECT_FALSE(PatBlt(dc, 0, 0, 40, 40, BLACKNESS)) << c.name;
        EXPECT_EQ(GetPixel(dc, 1, 1), CLR_INVALID) << c.name;
        EXPECT_EQ(ReleaseDC(target, dc), 0) << c.name << ": released with the window";
    }
    EXPECT_EQ(layer::LiveDcCount(), liveBefore);
}

TEST_F(WindowDcLifetime, DesktopContextStopsDrawingWhenTheScreenCloses) {
    HDC dc = GetDC(nullptr);
    ASSERT_NE(dc, nullptr);
    EXPECT_TRUE(PatBlt(dc, 0, 0, 10, 10, BLACKNESS));
    EXPECT_EQ(ScreenPixel(5, 5), RGB(0, 0, 0));
    layer::DisplayClose();
    EXPECT_FALSE(PatBlt(dc, 0, 0, 10, 10, BLACKNESS));
    EXPECT_EQ(ReleaseDC(nullptr, dc), 1);
}

}  // namespace
