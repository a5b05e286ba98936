// What the installer asks of device contexts: the display's colour depth by CreateDCA
// and GetDeviceCaps, the mapping mode a memory context copies from its target and the
// DPtoLP of a bitmap's size (and LPtoDP back), text extents for centring a caption, and its pens.
#include "conformance/check.h"
#include "platform/win32.h"

CONFORMANCE_TEST(DisplayContextReportsItsDepth) {
    HDC display = CreateDCA("DISPLAY", nullptr, nullptr, nullptr);
    CHECK(display != nullptr);
    int depth = GetDeviceCaps(display, BITSPIXEL) * GetDeviceCaps(display, PLANES);
    CHECK(depth == 8 || depth == 16 || depth == 24 || depth == 32);
    CHECK_EQ(GetDeviceCaps(display, PLANES), 1);
    CHECK_EQ(GetDeviceCaps(display, HORZRES), GetSystemMetrics(SM_CXSCREEN));
    CHECK_EQ(GetDeviceCaps(display, LOGPIXELSY), 96);
    // A memory context made for the display has its depth.
    HDC memory = CreateCompatibleDC(display);
    CHECK_EQ(GetDeviceCaps(memory, BITSPIXEL), GetDeviceCaps(display, BITSPIXEL));
    DeleteDC(memory);
    CHECK(DeleteDC(display));
    CHECK_EQ(GetDeviceCaps(display, BITSPIXEL), 0);  // a released context answers nothing
}

CONFORMANCE_TEST(MappingModesAndPointConversion) {
    HDC display = CreateDCA("DISPLAY", nullptr, nullptr, nullptr);
    HDC memory = CreateCompatibleDC(display);
    CHECK_EQ(GetMapMode(memory), MM_TEXT);
    // As the drawing code copies a target's mode: the old mode comes back.
    CHECK_EQ(SetMapMode(memory, GetMapMode(display)), MM_TEXT);
    CHECK_EQ(SetMapMode(memory, 0), 0);  // no such mode
    CHECK_EQ(GetMapMode(memory), MM_TEXT);

    // Both directions, with what each gives in tenths of a millimetre, y upwards.
    typedef BOOL(WINAPI * Conversion)(HDC, LPPOINT, int);
    const struct {
        Conversion convert;
        POINT from, lometric;
    } conversions[] = {
        {DPtoLP, {96, 96}, {254, -254}},
        {LPtoDP, {254, -254}, {96, 96}},
    };
    for (const auto& c : conversions) {
        POINT point = c.from;
        CHECK(c.convert(memory, &point, 1));
        CHECK_EQ(point.x, c.from.x);  // MM_TEXT: a device point is a logical one
        CHECK_EQ(point.y, c.from.y);
        CHECK(c.convert(memory, nullptr, 0));
        // The layer draws only in MM_TEXT and refuses the others.
        TODO_LAYER({
            CHECK_EQ(SetMapMode(memory, MM_LOMETRIC), MM_TEXT);
            point = c.from;
            c.convert(memory, &point, 1);
            CHECK_EQ(point.x, c.lometric.x);
            CHECK_EQ(point.y, c.lometric.y);
        });
        SetMapMode(memory, MM_TEXT);
    }
    DeleteDC(memory);
    DeleteDC(display);
    for (const auto& c : conversions) {
        POINT point = {1, 1};
        CHECK(!c.convert(memory, &point, 1));
    }
}

CONFORMANCE_TEST(TextExtentsOfTheSystemFont) {
    HDC memory = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(memory, GetStockObject(SYSTEM_FONT));
    TEXTMETRICA metrics{};
    CHECK(GetTextMetricsA(memory, &metrics));
    SIZE extent{};
    CHECK(GetTextExtentPointA(memory, "Copying Tesmara.hlp", 19, &extent));
    CHECK_EQ(extent.cy, metrics.tmHeight);
    CHECK(extent.cx > 19 * 2 && extent.cx < 19 * metrics.tmMaxCharWidth + 1);
    // Extents add up (the system font has no kerning), and a longer text is wider.
    SIZE first{}, second{}, whole{};
    GetTextExtentPointA(memory, "Done", 4, &first);
    GetTextExtentPointA(memory, " 100%", 5, &second);
    GetTextExtentPointA(memory, "Done 100%", 9, &whole);
    CHECK_EQ(whole.cx, first.cx + second.cx);
    SIZE wide{}, narrow{};
    GetTextExtentPointA(memory, "WWWW", 4, &wide);
    GetTextExtentPointA(memory, "iiii", 4, &narrow);
    CHECK(wide.cx > narrow.cx);
    // Nothing to measure: no width, the font's height.
    SIZE empty = {-1, -1};
    CHECK(GetTextExtentPointA(memory, "", 0, &empty));
    CHECK_EQ(empty.cx, 0L);
    SelectObject(memory, old);
    DeleteDC(memory);
}

CONFORMANCE_TEST(PensKeepTheirColourAndWidth) {
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(0x80, 0x80, 0x80));
    CHECK(pen != nullptr);
    LOGPEN info{};
    CHECK_EQ(GetObjectA(pen, sizeof info, &info), int(sizeof info));
    CHECK_EQ(info.lopnStyle, UINT(PS_SOLID));
    CHECK_EQ(info.lopnWidth.x, 1L);
    CHECK_EQ(info.lopnColor, RGB(0x80, 0x80, 0x80));
    CHECK(DeleteObject(pen));
}
