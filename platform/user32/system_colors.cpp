// GetSysColor, GetSysColorBrush and SetSysColors over the profile's scheme.
#include "platform/user32/system_colors.h"

#include "platform/common/profile.h"
#include "platform/gdi32/gdi_internal.h"
#include "platform/user32/window_ops.h"

namespace layer {
namespace {

constexpr int kColourCount = 25;

// One brush per colour for the whole run: a brush handed out keeps painting in its
// colour as the scheme changes, and nobody can delete it from under the others.
HBRUSH& ColourBrush(int index) {
    static HBRUSH brushes[kColourCount] = {};
    return brushes[index];
}

}  // namespace

HBRUSH ResolveBrush(HBRUSH brush) {
    uintptr_t value = reinterpret_cast<uintptr_t>(brush);
    if (value >= 1 && value <= kColourCount) return GetSysColorBrush(static_cast<int>(value - 1));
    return brush;
}

}  // namespace layer

using namespace layer;

DWORD WINAPI GetSysColor(int index) {
    if (index < 0 || index >= kColourCount) return 0;
    return CurrentProfile().sysColors[index];
}

HBRUSH WINAPI GetSysColorBrush(int index) {
    if (index < 0 || index >= kColourCount) return nullptr;
    HBRUSH& brush = ColourBrush(index);
    if (!brush) brush = CreateSystemBrush(GetSysColor(index));
    return brush;
}

BOOL WINAPI SetSysColors(int count, const INT* indexes, const COLORREF* colours) {
    if (count < 0 || (count > 0 && (!indexes || !colours))) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    for (int i = 0; i < count; ++i) {
        if (indexes[i] < 0 || indexes[i] >= kColourCount) continue;
        CurrentProfile().sysColors[indexes[i]] = colours[i] & 0x00FFFFFF;
        if (HBRUSH brush = ColourBrush(indexes[i])) SetSystemBrushColour(brush, colours[i]);
    }
    SendMessageA(HWND_BROADCAST, WM_SYSCOLORCHANGE, 0, 0);
    InvalidateRect(nullptr, nullptr, TRUE);
    return TRUE;
}
