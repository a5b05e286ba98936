/*
 * Implements PatBlt and BitBlt over the layer's surfaces by running a ternary raster operation row
 * by row. Both look up their contexts, reject one without a surface, take the brush colour for
 * operations that use a pattern, and clip in device coordinates; BitBlt also clips to the source
 * surface. A plain SRCCOPY (0xcc) between surfaces of one byte-sized format copies bytes with
 * memmove. Every other case builds a SourceRow callback that reads and converts source pixels and
 * hands it to RunRop, which reads destination rows only when the operation needs them.
 */
#include "platform/gdi32/dib_format.h"
#include "platform/gdi32/gdi_objects.h"
#include "platform/gdi32/raster_ops.h"

#include <cstring>
#include <functional>

namespace layer {
namespace {

// Only a device-dependent 1-bit bitmap in a memory context counts; a 1-bit DIB section takes the
// ordinary colour conversion instead.
bool IsMonochromeBitmap(const DeviceContext& dc, const Surface& s) {
    if (dc.kind != DcKind::Memory || s.bitsPerPixel != 1) return false;
    const GdiObject* bitmap = GdiObjects().Get(reinterpret_cast<uintptr_t>(dc.bitmap));
    return bitmap && !bitmap->bitmap.dibSection;
}

// Fills `out` with the source pixels of one row as raw values of the destination.
using SourceRow = std::function<void(int row, uint32_t* out)>;

// Runs rop over rect (device coordinates, already clipped) of the destination.
void RunRop(Surface& dest, const RECT& rect, uint8_t rop, uint32_t pattern, const SourceRow& source,
            bool bottomToTop) {
    int width = rect.right - rect.left;
    // Two row buffers are reused for every row; s stays zero when there is no source, as for
    // PatBlt.
    std::vector<uint32_t> s(size_t(width), 0), d(size_t(width), 0);
    bool needsDest = RopUsesDestination(rop);
    for (int i = 0; i < rect.bottom - rect.top; ++i) {
        // Walking up from the bottom row serves overlapping copies on one surface where the source
        // lies above the destination.
        int row = bottomToTop ? rect.bottom - 1 - i : rect.top + i;
        if (source) source(row, s.data());
        if (needsDest) ReadRow(dest, rect.left, row, width, d.data());
        ApplyRopRow(rop, pattern, s.data(), d.data(), width);
        WriteRow(dest, rect.left, row, width, d.data());
    }
}

// The selected brush's colour as a raw value of the surface; false for the hollow brush.
bool PatternValue(const DeviceContext& dc, const Surface& s, uint32_t* value) {
    const GdiObject* brush = GdiObjects().Get(reinterpret_cast<uintptr_t>(dc.brush));
    if (!brush || brush->brush.hollow) return false;
    *value = ColourToRaw(s, brush->brush.colour);
    return true;
}

}  // namespace
}  // namespace layer

using namespace layer;

BOOL WINAPI PatBlt(HDC hdc, int x, int y, int width, int height, DWORD rop) {
    DeviceContext* dc = LookUpDc(hdc);
    if (!dc) return FALSE;
    // The operation code is bits 16 to 23 of the ROP: PATCOPY 0x00F00021 gives 0xF0.
    uint8_t code = uint8_t(rop >> 16);
    Surface* surface = TargetSurface(*dc);
    if (!surface || RopUsesSource(code)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // A negative extent reaches back from the given corner, which stays inside.
    long long left = x, top = y, right = left + width, bottom = top + height;
    // Example: x = 10, width = -4 gives right = 6, then left = 7 and right = 11, covering columns
    // 7 to 10 with the given corner included.
    if (width < 0) { left = right + 1; right = x + 1ll; }
    if (height < 0) { top = bottom + 1; bottom = y + 1ll; }
    uint32_t pattern = 0;
    // A hollow brush makes a pattern operation draw nothing, which still counts as success.
    if (RopUsesPattern(code) && !PatternValue(*dc, *surface, &pattern)) return TRUE;
    RECT rect = RectIntersection(DeviceRect(*dc, left, top, right, bottom), DeviceClip(*dc));
    if (!RectIsEmpty(rect)) RunRop(*surface, rect, code, pattern, nullptr, false);
    return TRUE;
}

BOOL WINAPI BitBlt(HDC hdcDest, int x, int y, int width, int height, HDC hdcSource, int sourceX, int sourceY,
                   DWORD rop) {
    uint8_t code = uint8_t(rop >> 16);
    // Codes without a source ignore hdcSource entirely.
    if (!RopUsesSource(code)) return PatBlt(hdcDest, x, y, width, height, rop);
    DeviceContext* dest = LookUpDc(hdcDest);
    // The source is looked up only when the destination is valid, so the last error comes from the
    // first bad handle.
    DeviceContext* src = dest ? LookUpDc(hdcSource) : nullptr;
    if (!src) return FALSE;
    Surface* to = TargetSurface(*dest);
    Surface* from = TargetSurface(*src);
    if (!to || !from) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // Unlike PatBlt, negative extents are not mirrored here; they succeed without drawing.
    if (width <= 0 || height <= 0) return TRUE;
    uint32_t pattern = 0;
    if (RopUsesPattern(code) && !PatternValue(*dest, *to, &pattern)) return TRUE;

    POINT at = ToDevice(*dest, x, y);
    POINT sourceAt = ToDevice(*src, sourceX, sourceY);
    int dx = sourceAt.x - at.x, dy = sourceAt.y - at.y;  // source = destination + (dx, dy)
    RECT rect = RectIntersection(DeviceRect(*dest, x, y, (long long)x + width, (long long)y + height), DeviceClip(*dest));
    // Keeps only pixels whose source exists: with dx = 5 on a 100-wide source, destination columns
    // -5 up to 95 remain.
    rect = RectIntersection(rect, RECT{-dx, -dy, from->width - dx, from->height - dy});
    if (RectIsEmpty(rect)) return TRUE;
    int span = rect.right - rect.left;

    // Plain copies between surfaces of one format move whole rows.
    ColourConverter convert(*from, *to);
    bool monoToColour = IsMonochromeBitmap(*src, *from) && !IsMonochromeBitmap(*dest, *to);
    bool colourToMono = !IsMonochromeBitmap(*src, *from) && IsMonochromeBitmap(*dest, *to);
    // Two window contexts may share one buffer: compare the pixels, not the contexts.
    bool sameSurface = from->bits == to->bits;
    // Formats below 8 bits pack several pixels per byte and cannot be addressed with these byte
    // offsets.
    if (code == 0xcc && convert.Identity() && !monoToColour && !colourToMono && to->bitsPerPixel >= 8 &&
        from->bitsPerPixel == to->bitsPerPixel) {
        int bytes = to->bitsPerPixel / 8;
        for (int i = 0; i < rect.bottom - rect.top; ++i) {
            // With the source above the destination on the same pixels, rows go from the bottom so
            // that none is overwritten before it is read; memmove handles overlap within a row.
            int row = (sameSurface && dy < 0) ? rect.bottom - 1 - i : rect.top + i;
            std::memmove(to->Row(row) + rect.left * bytes, from->Row(row + dy) + (rect.left + dx) * bytes,
                         size_t(span) * size_t(bytes));
        }
        return TRUE;
    }

    SourceRow source;
    if (monoToColour) {
        // 0 bits take the destination's text colour, 1 bits its background colour.
        uint32_t values[2] = {ColourToRaw(*to, dest->textColour), ColourToRaw(*to, dest->bkColour)};
        // values is copied into the callback; rect, from, dx, dy and span are captured by
        // reference and stay valid because RunRop finishes before return.
        source = [&, values](int row, uint32_t* out) {
            ReadRow(*from, rect.left + dx, row + dy, span, out);
            // Only the low bit of each source value picks the colour.
            for (int i = 0; i < span; ++i) out[i] = values[out[i] & 1];
        };
    } else if (colourToMono) {
        // Pixels of the source's background colour become 1, all others 0.
        uint32_t background = ColourToRaw(*from, src->bkColour);
        source = [&, background](int row, uint32_t* out) {
            ReadRow(*from, rect.left + dx, row + dy, span, out);
            for (int i = 0; i < span; ++i) out[i] = out[i] == background ? 1 : 0;
        };
    } else {
        source = [&](int row, uint32_t* out) {
            ReadRow(*from, rect.left + dx, row + dy, span, out);
            convert.ConvertRow(out, span);
        };
    }
    RunRop(*to, rect, code, pattern, source, sameSurface && dy < 0);
    return TRUE;
}
