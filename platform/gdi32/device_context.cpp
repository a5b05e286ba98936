/*
 * Keeps the table of device contexts behind HDC handles and the state that the Win32 DC functions
 * read and change. A context is a display context from CreateDCA, a memory context holding a
 * bitmap, or a buffer context over shared pixels with an origin and clip placed by the layer.
 * TargetSurface resolves a context to the surface drawn on, refreshing a buffer context's view of
 * its pixels on each call; DeviceClip and ToDevice give the clip and coordinate mapping that
 * drawing calls use. Objects a context holds are released when it is deleted or when they are
 * replaced.
 */
#include "platform/gdi32/gdi_objects.h"

#include "platform/common/profile.h"

#include <strings.h>

namespace layer {
namespace {

// Each new context starts with the stock black pen, white brush and system font; a zero handle
// from the table means it could not be added.
HDC AddDc(std::unique_ptr<DeviceContext> dc) {
    dc->pen = GetStockObject(BLACK_PEN);
    dc->brush = GetStockObject(WHITE_BRUSH);
    dc->font = GetStockObject(SYSTEM_FONT);
    uintptr_t handle = DeviceContexts().Add(std::move(dc));
    if (handle == 0) SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return reinterpret_cast<HDC>(handle);
}

}  // namespace

HandleTable<DeviceContext>& DeviceContexts() {
    // Created on first use, so the table exists whenever any DC function runs.
    static HandleTable<DeviceContext> table(kTagDc);
    return table;
}

DeviceContext* LookUpDc(HDC hdc) {
    // A stale or unknown handle gives nullptr with ERROR_INVALID_HANDLE set, and callers turn that
    // into their own failure value.
    DeviceContext* dc = DeviceContexts().Get(reinterpret_cast<uintptr_t>(hdc));
    if (!dc) SetLastError(ERROR_INVALID_HANDLE);
    return dc;
}

size_t LiveDcCount() { return DeviceContexts().Count(); }

namespace {

struct DisplayFormat {
    int width = 0, height = 0, bitsPerPixel = 0;
};

DisplayFormat& OpenDisplayFormat() {
    static DisplayFormat format;
    return format;
}

}  // namespace

void SetDisplayFormat(int width, int height, int bitsPerPixel) {
    OpenDisplayFormat() = DisplayFormat{width, height, bitsPerPixel};
}

SIZE DisplaySize() {
    const DisplayFormat& format = OpenDisplayFormat();
    // A side of 0 means no display has set a size, so the profile's screen size is reported.
    if (format.width > 0 && format.height > 0) return SIZE{format.width, format.height};
    return SIZE{CurrentProfile().screenWidth, CurrentProfile().screenHeight};
}

int DeviceDepth() {
    // Example: an unset depth falls back to the profile; 15 is reported as 16, and a depth that is
    // no standard bit count, such as 12, as 24.
    int wanted = OpenDisplayFormat().bitsPerPixel ? OpenDisplayFormat().bitsPerPixel : CurrentProfile().screenDepth;
    switch (int depth = wanted) {
        case 1: case 4: case 8: case 16: case 24: case 32: return depth;
        case 15: return 16;
        default: return 24;
    }
}

Surface* TargetSurface(DeviceContext& dc) {
    switch (dc.kind) {
        case DcKind::Buffer: {
            // The pixels may have been resized or released since the last drawing.
            PixelBuffer now = dc.pixels->Buffer();
            if (!now.pixels) return nullptr;
            Surface& s = dc.buffer;
            s.width = now.width;
            s.height = now.height;
            // Buffer pixels are always 32-bit, top-down, with rows exactly width * 4 bytes long.
            s.bitsPerPixel = 32;
            s.stride = now.width * 4;
            s.topDown = true;
            s.bits = reinterpret_cast<uint8_t*>(now.pixels);
            return &s;
        }
        case DcKind::Memory: {
            GdiObject* bitmap = GdiObjects().Get(reinterpret_cast<uintptr_t>(dc.bitmap));
            // A memory context draws on its selected bitmap's surface; a bitmap missing from the
            // table gives no surface.
            return bitmap ? &bitmap->bitmap.surface : nullptr;
        }
        default: return nullptr;
    }
}

RECT DeviceClip(const DeviceContext& dc) {
    // Cast only so that TargetSurface can refresh a buffer context's cached surface.
    Surface* surface = TargetSurface(const_cast<DeviceContext&>(dc));
    if (!surface) return RECT{0, 0, 0, 0};
    RECT clip{0, 0, surface->width, surface->height};
    // Buffer contexts are also held to their placed clip; a user clip, once set, narrows either
    // kind.
    if (dc.kind == DcKind::Buffer) clip = RectIntersection(clip, dc.bufferClip);
    if (dc.hasUserClip) clip = RectIntersection(clip, dc.userClip);
    return clip;
}

POINT ToDevice(const DeviceContext& dc, long long x, long long y) {
    // After the origin is added, coordinates are held to ±2^28 (268435456), so a logical point far
    // outside any surface still fits in a LONG.
    constexpr long long kLimit = 1 << 28;
    auto hold = [](long long v) { return LONG(v < -kLimit ? -kLimit : v > kLimit ? kLimit : v); };
    return POINT{hold(x + dc.origin.x), hold(y + dc.origin.y)};
}

RECT DeviceRect(const DeviceContext& dc, long long left, long long top, long long right, long long bottom) {
    // Both corners go through the same mapping and are not reordered: a right edge left of the
    // left edge gives an empty rectangle.
    POINT a = ToDevice(dc, left, top), b = ToDevice(dc, right, bottom);
    return RECT{a.x, a.y, b.x, b.y};
}

HDC CreateBufferDC(SharedPixels pixels, int originX, int originY, RECT clip) {
    // The pixels must exist at creation; the surface is still looked up afresh at each draw.
    if (!pixels || !pixels->Buffer().pixels) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto dc = std::make_unique<DeviceContext>();
    dc->kind = DcKind::Buffer;
    dc->pixels = std::move(pixels);
    HDC hdc = AddDc(std::move(dc));
    PlaceBufferDC(hdc, originX, originY, clip);
    return hdc;
}

bool PlaceBufferDC(HDC hdc, int originX, int originY, RECT clip) {
    DeviceContext* dc = DeviceContexts().Get(reinterpret_cast<uintptr_t>(hdc));
    if (!dc || dc->kind != DcKind::Buffer) return false;
    PixelBuffer now = dc->pixels->Buffer();
    dc->origin = POINT{originX, originY};
    // The limit is the placed clip cut to the pixels' current size; SetBufferDCClip can narrow
    // only within it.
    dc->bufferLimit = RectIntersection(clip, RECT{0, 0, now.width, now.height});
    dc->bufferClip = dc->bufferLimit;
    return true;
}

void SetBufferDCClip(HDC hdc, RECT clip) {
    DeviceContext* dc = LookUpDc(hdc);
    if (dc && dc->kind == DcKind::Buffer) dc->bufferClip = RectIntersection(dc->bufferLimit, clip);
}

}  // namespace layer

using namespace layer;

HDC WINAPI CreateDCA(LPCSTR driver, LPCSTR device, LPCSTR, const void*) {
    // Either the driver or the device name may be DISPLAY, in any letter case.
    auto isDisplay = [](LPCSTR name) { return name && strcasecmp(name, "DISPLAY") == 0; };
    if (!isDisplay(driver) && !isDisplay(device)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto dc = std::make_unique<DeviceContext>();
    dc->kind = DcKind::Display;
    return AddDc(std::move(dc));
}

HDC WINAPI CreateCompatibleDC(HDC hdc) {
    // A null hdc is accepted; a given one must be live.
    if (hdc && !LookUpDc(hdc)) return nullptr;
    auto dc = std::make_unique<DeviceContext>();
    dc->kind = DcKind::Memory;
    // A new memory context holds the shared default bitmap until another is selected.
    dc->bitmap = DefaultBitmap();
    return AddDc(std::move(dc));
}

BOOL WINAPI DeleteDC(HDC hdc) {
    std::unique_ptr<DeviceContext> dc = DeviceContexts().Take(reinterpret_cast<uintptr_t>(hdc));
    if (!dc) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // What the context held is free again; objects deleted meanwhile go now.
    for (HGDIOBJ held : {dc->bitmap, dc->pen, dc->brush, dc->font})
        if (held) ReleaseIfPending(held);
    return TRUE;
}

HGDIOBJ WINAPI SelectObject(HDC hdc, HGDIOBJ handle) {
    DeviceContext* dc = LookUpDc(hdc);
    GdiObject* object = dc ? LookUpObject(handle) : nullptr;
    if (!object) return nullptr;
    HGDIOBJ* slot = nullptr;
    switch (object->type) {
        case OBJ_PEN: slot = &dc->pen; break;
        case OBJ_BRUSH: slot = &dc->brush; break;
        case OBJ_FONT: slot = &dc->font; break;
        case OBJ_BITMAP: {
            if (dc->kind != DcKind::Memory) return nullptr;
            // A bitmap lives in at most one memory context (the shared default one excepted).
            HDC holder = ContextHolding(handle);
            // A stock bitmap may sit in several contexts; any other bitmap already held by another
            // context makes the selection fail.
            if (holder && holder != hdc && !object->stock) return nullptr;
            // A device-dependent bitmap must be monochrome or of the display's depth.
            int depth = object->bitmap.surface.bitsPerPixel;
            // Example: with a device depth of 24, a 16-bit device-dependent bitmap is refused,
            // while a 16-bit DIB section is accepted.
            if (!object->bitmap.dibSection && depth != 1 && depth != DeviceDepth()) return nullptr;
            slot = &dc->bitmap;
            break;
        }
        default: return nullptr;
    }
    HGDIOBJ previous = *slot;
    *slot = handle;
    // Reselecting the same object must not release it; a replaced object that was deleted while
    // selected is freed here.
    if (previous != handle) ReleaseIfPending(previous);
    return previous;
}

int WINAPI GetDeviceCaps(HDC hdc, int index) {
    if (!LookUpDc(hdc)) return 0;
    switch (index) {
        case HORZRES: return DisplaySize().cx;
        case VERTRES: return DisplaySize().cy;
        case BITSPIXEL: return DeviceDepth();
        case PLANES: return 1;
        // Example: depth 8 reports 256 colours; above 8 bits the answer is -1.
        case NUMCOLORS: return DeviceDepth() <= 8 ? 1 << DeviceDepth() : -1;
        case LOGPIXELSX: case LOGPIXELSY: return 96;
        default: return 0;
    }
}

namespace {

// The mapping and background modes: a stale DC, or a mode that is not drawn, gives 0.
int ReplaceMode(HDC hdc, int DeviceContext::*modeOfDc, int mode, bool drawn) {
    DeviceContext* dc = LookUpDc(hdc);
    if (!dc) return 0;
    if (!drawn) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // The pointer to member lets one helper serve both mapMode and bkMode.
    int previous = dc->*modeOfDc;
    dc->*modeOfDc = mode;
    return previous;
}

int ModeOf(HDC hdc, int DeviceContext::*modeOfDc) {
    DeviceContext* dc = LookUpDc(hdc);
    return dc ? dc->*modeOfDc : 0;
}

// The background and text colours: a stale DC gives CLR_INVALID; the top byte is not kept.
COLORREF ReplaceColour(HDC hdc, COLORREF DeviceContext::*colourOfDc, COLORREF colour) {
    DeviceContext* dc = LookUpDc(hdc);
    if (!dc) return CLR_INVALID;
    COLORREF previous = dc->*colourOfDc;
    // Example: 0x01FF0000 is stored as 0x00FF0000; the previous value is returned as it was
    // stored.
    dc->*colourOfDc = colour & 0xffffff;
    return previous;
}

COLORREF ColourOf(HDC hdc, COLORREF DeviceContext::*colourOfDc) {
    DeviceContext* dc = LookUpDc(hdc);
    return dc ? dc->*colourOfDc : CLR_INVALID;
}

// Only MM_TEXT is drawn, where logical and device points are the same: the points stay.
BOOL MapPointsInTextMode(HDC hdc, LPPOINT points, int count) {
    // A live DC with a non-null point array, or with no points, succeeds and leaves the points
    // untouched.
    return LookUpDc(hdc) && (count == 0 || points) ? TRUE : FALSE;
}

}  // namespace

int WINAPI SetMapMode(HDC hdc, int mode) {
    // Only the identity mapping is drawn; other modes would be drawn wrongly.
    return ReplaceMode(hdc, &DeviceContext::mapMode, mode, mode == MM_TEXT);
}

int WINAPI GetMapMode(HDC hdc) { return ModeOf(hdc, &DeviceContext::mapMode); }

BOOL WINAPI DPtoLP(HDC hdc, LPPOINT points, int count) { return MapPointsInTextMode(hdc, points, count); }

BOOL WINAPI LPtoDP(HDC hdc, LPPOINT points, int count) { return MapPointsInTextMode(hdc, points, count); }

COLORREF WINAPI SetBkColor(HDC hdc, COLORREF colour) { return ReplaceColour(hdc, &DeviceContext::bkColour, colour); }

COLORREF WINAPI GetBkColor(HDC hdc) { return ColourOf(hdc, &DeviceContext::bkColour); }

COLORREF WINAPI SetTextColor(HDC hdc, COLORREF colour) {
    return ReplaceColour(hdc, &DeviceContext::textColour, colour);
}

COLORREF WINAPI GetTextColor(HDC hdc) { return ColourOf(hdc, &DeviceContext::textColour); }

int WINAPI SetBkMode(HDC hdc, int mode) {
    return ReplaceMode(hdc, &DeviceContext::bkMode, mode, mode == TRANSPARENT || mode == OPAQUE);
}

int WINAPI GetBkMode(HDC hdc) { return ModeOf(hdc, &DeviceContext::bkMode); }

int WINAPI IntersectClipRect(HDC hdc, int left, int top, int right, int bottom) {
    DeviceContext* dc = LookUpDc(hdc);
    if (!dc) return ERROR;
    RECT rect = DeviceRect(*dc, left, top, right, bottom);
    // The first call stores rect passed through RectIntersection with itself; each later call can
    // only narrow the clip.
    dc->userClip = dc->hasUserClip ? RectIntersection(dc->userClip, rect) : RectIntersection(rect, rect);
    dc->hasUserClip = true;
    // An empty intersection leaves the user clip set, so everything stays clipped away from then
    // on.
    return RectIsEmpty(dc->userClip) ? NULLREGION : SIMPLEREGION;
}
