/*
 * Checks text metrics and output on small DIB canvases. It compares the bold default font with the
 * dialog font and checks em heights asked for by logical fonts. It also checks that glyphs are
 * drawn only in the text colour, with no blended shades. The last test draws one caption twice
 * with swapped colours and side-by-side clip rectangles, then counts pixels per region to find
 * where the colour changes.
 */
#include "support/gdi_canvas.h"

#include "platform/gdi32/gdi_internal.h"

#include <gtest/gtest.h>

using gdi_test::DibCanvas;

namespace {

TEST(Text, DialogAndSystemFontMetrics) {
    DibCanvas canvas(4, 4, 32);
    TEXTMETRICA system;
    // A fresh DC's default font is expected to be bold.
    ASSERT_TRUE(GetTextMetricsA(canvas.dc, &system));
    EXPECT_EQ(system.tmWeight, FW_BOLD);
    HGDIOBJ previous = SelectObject(canvas.dc, layer::DialogFont());
    TEXTMETRICA dialog;
    ASSERT_TRUE(GetTextMetricsA(canvas.dc, &dialog));
    EXPECT_EQ(dialog.tmWeight, FW_NORMAL);
    EXPECT_EQ(dialog.tmHeight, dialog.tmAscent + dialog.tmDescent);
    // Em height is tmHeight minus internal leading; 8 * 96 / 72 is about 10.67, which rounds to
    // 11.
    EXPECT_EQ(dialog.tmHeight - dialog.tmInternalLeading, 11);  // 8 points at 96 dots per inch
    EXPECT_EQ(system.tmHeight - system.tmInternalLeading, 13);
    SIZE empty, one, two;
    ASSERT_TRUE(GetTextExtentPoint32A(canvas.dc, "", 0, &empty));
    ASSERT_TRUE(GetTextExtentPointA(canvas.dc, "W", 1, &one));
    ASSERT_TRUE(GetTextExtentPoint32A(canvas.dc, "WW", 2, &two));
    EXPECT_EQ(empty.cx, 0);
    // An empty string still reports the line height as its cy.
    EXPECT_EQ(empty.cy, dialog.tmHeight);
    EXPECT_GT(one.cx, 0);
    // Widths must add up per character, so two W's measure exactly twice one.
    EXPECT_EQ(two.cx, 2 * one.cx);
    // A negative count is rejected, not taken as a length to measure up to a terminator.
    EXPECT_FALSE(GetTextExtentPoint32A(canvas.dc, "W", -1, &one));
    SelectObject(canvas.dc, previous);
}

TEST(Text, HeightsFromLogicalFonts) {
    // A negative height asks for the em height; the very large request is expected to be capped at
    // an em of 512.
    struct Case { int height; int em; } cases[] = {{-11, 11}, {-13, 13}, {-1000000, 512}};
    DibCanvas canvas(4, 4, 32);
    for (const Case& c : cases) {
        HFONT font = CreateFontA(c.height, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
        HGDIOBJ previous = SelectObject(canvas.dc, font);
        TEXTMETRICA m;
        ASSERT_TRUE(GetTextMetricsA(canvas.dc, &m));
        EXPECT_EQ(m.tmHeight - m.tmInternalLeading, c.em) << c.height;
        SelectObject(canvas.dc, previous);
        DeleteObject(font);
    }
    // A positive height asks for the cell.
    HFONT cell = CreateFontA(20, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
    HGDIOBJ previous = SelectObject(canvas.dc, cell);
    TEXTMETRICA m;
    ASSERT_TRUE(GetTextMetricsA(canvas.dc, &m));
    // A positive height counts internal leading, so tmHeight lands within one pixel of 20.
    EXPECT_NEAR(m.tmHeight, 20, 1);
    SelectObject(canvas.dc, previous);
    DeleteObject(cell);
}

// Counts pixels of one colour inside and outside a rectangle.
void CountColour(const DibCanvas& canvas, int width, int height, COLORREF colour, const RECT& rect, int* inside,
                 int* outside) {
    *inside = *outside = 0;
    // Pixels of any other colour are skipped; each match counts once, into inside when it lies in
    // the half-open rectangle and into outside otherwise.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            if (GetPixel(canvas.dc, x, y) != colour) continue;
            bool in = x >= rect.left && x < rect.right && y >= rect.top && y < rect.bottom;
            ++*(in ? inside : outside);
        }
}

TEST(Text, GlyphsAreSolidInkWithoutShades) {
    DibCanvas canvas(60, 20, 32);
    PatBlt(canvas.dc, 0, 0, 60, 20, WHITENESS);
    SetTextColor(canvas.dc, RGB(0, 0, 128));
    SetBkMode(canvas.dc, TRANSPARENT);
    ASSERT_TRUE(TextOutA(canvas.dc, 2, 2, "Tesmara", 7));
    int ink = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 60; ++x) {
            COLORREF c = GetPixel(canvas.dc, x, y);
            // Any colour other than the white background or the navy ink would be a blended edge.
            EXPECT_TRUE(c == RGB(255, 255, 255) || c == RGB(0, 0, 128)) << x << "," << y;
            ink += c == RGB(0, 0, 128);
        }
    // More than 20 ink pixels shows that text was actually drawn.
    EXPECT_GT(ink, 20);
}

TEST(Text, TwoToneCaptionSplitsAtTheBoundary) {
    // Two opaque, clipped calls with one origin: the caption changes colour exactly at the split.
    DibCanvas canvas(80, 20, 32);
    const COLORREF navy = RGB(0, 0, 128), white = RGB(255, 255, 255);
    RECT filled = {2, 2, 40, 18}, unfilled = {40, 2, 78, 18};
    SetTextColor(canvas.dc, white);
    SetBkColor(canvas.dc, navy);
    // ETO_OPAQUE fills the rectangle with the background colour and ETO_CLIPPED keeps glyphs
    // inside it; both calls start at (10,3), so the same letters continue across x = 40.
    ExtTextOutA(canvas.dc, 10, 3, ETO_OPAQUE | ETO_CLIPPED, &filled, "MMMMMMMM", 8, nullptr);
    SetTextColor(canvas.dc, navy);
    SetBkColor(canvas.dc, white);
    ExtTextOutA(canvas.dc, 10, 3, ETO_OPAQUE | ETO_CLIPPED, &unfilled, "MMMMMMMM", 8, nullptr);
    int inside, outside;
    // Navy may appear only within the whole bar, 2 to 77 by 2 to 17: the left fill and the right
    // letters.
    CountColour(canvas, 80, 20, navy, RECT{2, 2, 78, 18}, &inside, &outside);
    EXPECT_EQ(outside, 0);
    int leftWhite, rightWhite, unused;
    CountColour(canvas, 80, 20, white, filled, &leftWhite, &unused);
    CountColour(canvas, 80, 20, white, unfilled, &rightWhite, &unused);
    EXPECT_GT(leftWhite, 0);                     // caption letters on navy
    // 38 * 16 is the unfilled rectangle's area, (78 - 40) by (18 - 2); fewer white pixels than
    // that means navy letters were drawn there.
    EXPECT_LT(rightWhite, 38 * 16);              // caption letters on white are navy
    EXPECT_EQ(GetPixel(canvas.dc, 2, 2), navy);  // the bar itself
    // (77,17) is the last pixel of the unfilled rectangle, painted with its white background.
    EXPECT_EQ(GetPixel(canvas.dc, 77, 17), white);
}

}  // namespace
