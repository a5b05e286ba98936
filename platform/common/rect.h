// Rectangle arithmetic shared by the GDI, the display and the window manager.
#pragma once

#include "platform/win32.h"

#include <algorithm>

namespace layer {

inline bool RectIsEmpty(const RECT& r) { return r.left >= r.right || r.top >= r.bottom; }

// What a and b have in common; the empty rectangle at (0, 0) when they do not meet.
inline RECT RectIntersection(const RECT& a, const RECT& b) {
    RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
    return RectIsEmpty(r) ? RECT{0, 0, 0, 0} : r;
}

inline RECT RectOffset(const RECT& r, LONG dx, LONG dy) {
    return RECT{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
}

}  // namespace layer
