// The scale factor's sources and the arithmetic between logical and real pixels, without X.
#include "platform/common/rect.h"
#include "platform/display/display_scale.h"
#include "platform/display/enlarge_pixels.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using layer::ScaledArea;

TEST(DisplayScale, ComesFromTheProfileThenGdkThenXftDpi) {
    struct Case {
        const char* profile;
        const char* gdk;
        const char* resources;
        int factor;
    };
    const Case cases[] = {
        {nullptr, nullptr, nullptr, 1},
        {"", "", "", 1},
        {nullptr, nullptr, "Xft.dpi:\t96\n", 1},
        {nullptr, nullptr, "Xft.dpi:\t191\n", 1},
        {nullptr, nullptr, "Xft.antialias:\t1\nXft.dpi:\t192\nXft.hinting:\t1\n", 2},
        {nullptr, nullptr, "Xft.dpi: 287.9", 2},
        {nullptr, nullptr, "  Xft.dpi :\t288  \n", 3},
        {nullptr, nullptr, "Xft.dpi:\t48\n", 1},          // below 96: at least 1
        {nullptr, nullptr, "Xft.dpi:\t100000\n", layer::kMaxScale},
        {nullptr, nullptr, "Xft.dpi:\t192\nXft.dpi:\t288\n", 3},  // the last one holds
        // Malformed: the default.
        {nullptr, nullptr, "Xft.dpi:\t192x\n", 1},
        {nullptr, nullptr, "Xft.dpi:\t-192\n", 1},
        {nullptr, nullptr, "Xft.dpi:\t0\n", 1},
        {nullptr, nullptr, "Xft.dpi\t192\n", 1},
        {nullptr, nullptr, "Xft.dpix:\t192\n", 1},
        {nullptr, nullptr, "Xft.dpi:\t99999999999999999999\n", 1},
        {nullptr, "2", "Xft.dpi:\t288\n", 2},
        {nullptr, "0", "Xft.dpi:\t288\n", 3},
        {nullptr, "two", "Xft.dpi:\t192\n", 2},
        {nullptr, "9", nullptr, 1},
        {"3", "2", "Xft.dpi:\t192\n", 3},
        {"1", "2", "Xft.dpi:\t192\n", 1},
        {"2x", "3", nullptr, 3},
        {"-2", nullptr, nullptr, 1},
        {" 2", nullptr, nullptr, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(layer::ChooseScale(c.profile, c.gdk, c.resources), c.factor)
            << "profile " << (c.profile ? c.profile : "(unset)") << ", GDK " << (c.gdk ? c.gdk : "(unset)")
            << ", resources " << (c.resources ? c.resources : "(none)");
}

TEST(DisplayScale, TheLogicalScreenIsTheRealOneDividedRoundingDown) {
    struct Case {
        int factor;
        SIZE physical, logical;
    };
    const Case cases[] = {
        {1, {1366, 768}, {1366, 768}},
        {2, {2048, 1536}, {1024, 768}},
        {2, {1366, 768}, {683, 384}},
        {3, {1366, 768}, {455, 256}},
        {2, {1, 1}, {1, 1}},  // never empty
    };
    for (const Case& c : cases) {
        const ScaledArea screen = ScaledArea::OfScreen(c.factor, c.physical);
        EXPECT_EQ(screen.logical.cx, c.logical.cx) << c.factor << " on " << c.physical.cx;
        EXPECT_EQ(screen.logical.cy, c.logical.cy) << c.factor << " on " << c.physical.cy;
    }
}

TEST(DisplayScale, LogicalEdgesLieOnWholeBlocksAndTheScreensEdgeOnTheRealOne) {
    const ScaledArea screen = ScaledArea::OfScreen(3, SIZE{1366, 768});  // 455 x 256, one column left over
    EXPECT_EQ(screen.PhysicalX(0), 0);
    EXPECT_EQ(screen.PhysicalX(100), 300);
    EXPECT_EQ(screen.PhysicalX(-10), -30);
    EXPECT_EQ(screen.PhysicalX(455), 1366);  // the backdrop reaches the real right edge
    EXPECT_EQ(screen.PhysicalY(256), 768);
    EXPECT_EQ(screen.PhysicalX(456), 1368);  // beyond the screen: whole blocks again

    // A full-screen surface: the last column covers the remainder.
    const RECT all = screen.PhysicalOf(RECT{0, 0, 455, 256});
    EXPECT_EQ(all.right, 1366);
    EXPECT_EQ(all.bottom, 768);
    const RECT lastColumn = screen.PhysicalOf(RECT{454, 0, 455, 1});
    EXPECT_EQ(lastColumn.left, 1362);
    EXPECT_EQ(lastColumn.right, 1366);
    const RECT clipped = screen.PhysicalOf(RECT{-5, -5, 1000, 1000});
    EXPECT_EQ(clipped.left, 0);
    EXPECT_EQ(clipped.right, 1366);
}

TEST(DisplayScale, APointBelongsToTheLogicalPixelUnderIt) {
    const ScaledArea window = ScaledArea::OfWindow(3, SIZE{10, 4}, SIZE{1, 2});  // 31 x 14 real pixels
    struct Case {
        long long x, y;
        POINT logical;
    };
    const Case cases[] = {
        {0, 0, {0, 0}},     {2, 2, {0, 0}},     {3, 5, {1, 1}},    {29, 11, {9, 3}},
        {30, 13, {9, 3}},   // the remainder shows the last pixel
        {31, 14, {10, 4}},  // outside: counted on
        {-1, -3, {-1, -1}}, {-4, -4, {-2, -2}},  // left of and above: the block before, not 0
        {100000000000LL, 0, {0x7FFFFFFF, 0}},
    };
    for (const Case& c : cases) {
        const POINT p = window.LogicalAt(c.x, c.y);
        EXPECT_EQ(p.x, c.logical.x) << c.x;
        EXPECT_EQ(p.y, c.logical.y) << c.y;
    }
    // An exposed real rectangle asks for every logical pixel it shows part of.
    const RECT exposed = window.LogicalOf(RECT{4, 0, 7, 14});
    EXPECT_EQ(exposed.left, 1);
    EXPECT_EQ(exposed.right, 3);
    EXPECT_EQ(exposed.bottom, 4);
    EXPECT_TRUE(layer::RectIsEmpty(window.LogicalOf(RECT{5, 5, 5, 9}))) ;
}

TEST(DisplayScale, EnlargingMakesEachPixelABlockAndTheLastOnesCoverTheRemainder) {
    uint32_t logical[3 * 2] = {1, 2, 3, 4, 5, 6};
    const layer::PixelBuffer from{logical, 3, 2};
    const ScaledArea area = ScaledArea::OfWindow(2, SIZE{3, 2}, SIZE{1, 1});  // 7 x 5
    std::vector<uint32_t> out(7 * 5, 0);
    layer::EnlargePixels(from, area, area.PhysicalOf(RECT{0, 0, 3, 2}), out.data(), 7);
    const std::vector<uint32_t> expected = {
        1, 1, 2, 2, 3, 3, 3,  //
        1, 1, 2, 2, 3, 3, 3,  //
        4, 4, 5, 5, 6, 6, 6,  //
        4, 4, 5, 5, 6, 6, 6,  //
        4, 4, 5, 5, 6, 6, 6,
    };
    EXPECT_EQ(out, expected);

    // Real rectangles that cut blocks (an expose) get the same pixels as the whole.
    for (const RECT cut : {RECT{1, 1, 6, 4}, RECT{3, 0, 7, 5}, RECT{6, 2, 7, 3}}) {
        std::vector<uint32_t> some(7 * 5, 0);
        layer::EnlargePixels(from, area, cut, some.data(), 7);
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 7; ++x) {
                const bool inside = x >= cut.left && x < cut.right && y >= cut.top && y < cut.bottom;
                EXPECT_EQ(some[y * 7 + x], inside ? expected[y * 7 + x] : 0u) << x << "," << y;
            }
    }

    // A changed rectangle rewrites its blocks alone.
    std::vector<uint32_t> part(7 * 5, 0);
    logical[4] = 9;
    layer::EnlargePixels(from, area, area.PhysicalOf(RECT{1, 1, 2, 2}), part.data(), 7);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x)
            EXPECT_EQ(part[y * 7 + x], (x >= 2 && x < 4 && y >= 2) ? 9u : 0u) << x << "," << y;

    // Pixels of another size than the area's (a resize not yet placed) are left alone.
    std::vector<uint32_t> untouched(7 * 5, 0);
    layer::EnlargePixels(layer::PixelBuffer{logical, 2, 3}, area, RECT{0, 0, 7, 5}, untouched.data(), 7);
    EXPECT_EQ(untouched, std::vector<uint32_t>(7 * 5, 0));
}

}  // namespace
