// The integer scale factor of a high-density desktop: where it comes from, and how
// logical pixels (what the program sees) lie on real pixels. Each logical pixel is a
// factor x factor block; where the real size is no multiple of the factor (a screen of
// 1366 at 3), the last row and column stretch over the remainder.
#pragma once

#include "platform/win32.h"

namespace layer {

const int kMaxScale = 8;

// The factor from the profile's setting (T98_SCALE), else GDK_SCALE, else the X resources'
// Xft.dpi (dpi / 96 rounded down, at least 1); 1 when none is set. A malformed setting
// counts as unset. Any argument may be null.
int ChooseScale(const char* profileScale, const char* gdkScale, const char* xResources);

// Logical pixels over real ones: the screen, or one window's pixels on its X window.
struct ScaledArea {
    int factor = 1;
    SIZE logical = {};
    SIZE physical = {};  // logical x factor, plus at most factor - 1 of remainder

    // The logical screen of a real screen: its size divided by the factor, rounded down.
    static ScaledArea OfScreen(int factor, SIZE physical);
    // A window's logical pixels and the remainder its last column and row stretch over.
    static ScaledArea OfWindow(int factor, SIZE logical, SIZE remainder);

    // Where a logical edge lies in real pixels: the logical right and bottom are the real ones.
    long long PhysicalX(long long x) const;
    long long PhysicalY(long long y) const;
    // The logical pixel under a real point. Points outside the area (a captured pointer)
    // belong to the block they fall in, counted on from the area's blocks.
    POINT LogicalAt(long long x, long long y) const;
    // The real pixels that show a logical rectangle, within the area.
    RECT PhysicalOf(RECT logical) const;
    // The logical pixels a real rectangle shows part of, within the area.
    RECT LogicalOf(RECT physical) const;
};

}  // namespace layer
