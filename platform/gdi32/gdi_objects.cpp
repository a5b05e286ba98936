/*
 * Keeps the GDI's objects (bitmaps, pens, brushes, fonts) in one handle table and manages their
 * lifetime. Stock objects and system brushes are flagged stock, so DeleteObject leaves them alone
 * and the live count skips them; stock objects are built on first request. Deleting an object
 * still selected into a context only marks it pending, which hides it from LookUpObject, and
 * ReleaseIfPending removes it once no context holds it. GetObjectA and GetObjectType read objects
 * back, and the latter also recognises device-context handles.
 */
#include "platform/gdi32/gdi_objects.h"

#include "platform/gdi32/fonts.h"

#include <cstring>

namespace layer {
namespace {

// Stock indices run from 0 through DEFAULT_GUI_FONT; an index in that range that MakeStock has no
// case for yields nullptr.
constexpr int kStockCount = DEFAULT_GUI_FONT + 1;

// Builds one stock object, marked stock so DeleteObject keeps it and LiveGdiObjectCount skips it;
// nullptr for an unhandled index or when the table refuses it.
HGDIOBJ MakeStock(int index) {
    auto object = std::make_unique<GdiObject>();
    object->stock = true;
    switch (index) {
        case WHITE_BRUSH: case LTGRAY_BRUSH: case GRAY_BRUSH: case DKGRAY_BRUSH: case BLACK_BRUSH: {
            static const BYTE kGrey[] = {255, 192, 128, 64, 0};
            // WHITE_BRUSH through BLACK_BRUSH are 0 to 4, so the index picks the grey level
            // directly: GRAY_BRUSH (2) gives RGB(128, 128, 128).
            BYTE v = kGrey[index];
            object->type = OBJ_BRUSH;
            object->brush.colour = RGB(v, v, v);
            break;
        }
        case NULL_BRUSH:
            object->type = OBJ_BRUSH;
            object->brush.hollow = true;
            break;
        case WHITE_PEN: case BLACK_PEN: case NULL_PEN:
            object->type = OBJ_PEN;
            // NULL_PEN gets PS_NULL, which PenValue in the line code treats as no pen; both it and
            // BLACK_PEN are black.
            object->pen.log.lopnStyle = index == NULL_PEN ? PS_NULL : PS_SOLID;
            object->pen.log.lopnWidth.x = 1;
            object->pen.log.lopnColor = index == WHITE_PEN ? RGB(255, 255, 255) : RGB(0, 0, 0);
            break;
        case SYSTEM_FONT: case DEFAULT_GUI_FONT: {
            LOGFONTA log{};
            // SYSTEM_FONT is a bold 13-pixel em and DEFAULT_GUI_FONT a normal 11-pixel one, both
            // converted through MakeFontData like any created font.
            log.lfHeight = index == SYSTEM_FONT ? -13 : -11;
            log.lfWeight = index == SYSTEM_FONT ? FW_BOLD : FW_NORMAL;
            std::strcpy(log.lfFaceName, index == SYSTEM_FONT ? "System" : "MS Sans Serif");
            object->type = OBJ_FONT;
            object->font = MakeFontData(log);
            break;
        }
        default:
            return nullptr;
    }
    return AddObject(std::move(object));
}

}  // namespace

HandleTable<GdiObject>& GdiObjects() {
    static HandleTable<GdiObject> table(kTagGdiObject);
    return table;
}

GdiObject* LookUpObject(HGDIOBJ handle, DWORD type) {
    GdiObject* object = GdiObjects().Get(reinterpret_cast<uintptr_t>(handle));
    // An object pending deletion counts as gone here, so new lookups refuse it while contexts that
    // still hold it keep working.
    if (!object || object->deletePending || (type != 0 && object->type != type)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    return object;
}

HGDIOBJ AddObject(std::unique_ptr<GdiObject> object) {
    uintptr_t handle = GdiObjects().Add(std::move(object));
    // A zero handle means the table refused the object; it is returned as nullptr.
    if (handle == 0) SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return reinterpret_cast<HGDIOBJ>(handle);
}

HDC ContextHolding(HGDIOBJ handle) {
    HDC holder = nullptr;
    // Scans every live context and returns the last one holding the handle in any of its four
    // slots, so the cost grows with the number of contexts.
    DeviceContexts().ForEach([&](uintptr_t hdc, const DeviceContext* dc) {
        if (dc->bitmap == handle || dc->pen == handle || dc->brush == handle || dc->font == handle)
            holder = reinterpret_cast<HDC>(hdc);
    });
    return holder;
}

void ReleaseIfPending(HGDIOBJ handle) {
    GdiObject* object = GdiObjects().Get(reinterpret_cast<uintptr_t>(handle));
    // Frees only when DeleteObject deferred the object and no context still holds it; an object
    // still held elsewhere stays pending for a later call.
    if (object && object->deletePending && !ContextHolding(handle))
        GdiObjects().Remove(reinterpret_cast<uintptr_t>(handle));
}

size_t LiveGdiObjectCount() {
    size_t count = 0;
    GdiObjects().ForEach([&](uintptr_t, const GdiObject* object) {
        if (!object->stock) ++count;
    });
    return count;
}

HGDIOBJ DefaultBitmap() {
    // Made once: a 1 x 1, one-bit surface, stock so that no caller can delete it.
    static HGDIOBJ bitmap = [] {
        auto object = std::make_unique<GdiObject>();
        object->type = OBJ_BITMAP;
        object->stock = true;
        AllocateSurface(&object->bitmap.surface, 1, 1, 1, true);
        return AddObject(std::move(object));
    }();
    return bitmap;
}

HBRUSH CreateSystemBrush(COLORREF colour) {
    auto object = std::make_unique<GdiObject>();
    object->type = OBJ_BRUSH;
    object->stock = true;
    // Only the low 24 bits are kept, dropping the top byte of the COLORREF.
    object->brush.colour = colour & 0xffffff;
    return static_cast<HBRUSH>(AddObject(std::move(object)));
}

void SetSystemBrushColour(HBRUSH brush, COLORREF colour) {
    // Changes any brush marked stock, the grey stock brushes included; a brush from
    // CreateSolidBrush is left as it is, and a bad handle sets ERROR_INVALID_HANDLE through
    // LookUpObject.
    if (GdiObject* object = LookUpObject(brush, OBJ_BRUSH); object && object->stock)
        object->brush.colour = colour & 0xffffff;
}

}  // namespace layer

using namespace layer;

HGDIOBJ WINAPI GetStockObject(int index) {
    // Each stock object is made on first request and then kept; an out-of-range index returns
    // nullptr with no last error, and a slot MakeStock left null is tried again on the next call.
    static HGDIOBJ stock[kStockCount] = {};
    if (index < 0 || index >= kStockCount) return nullptr;
    if (!stock[index]) stock[index] = MakeStock(index);
    return stock[index];
}

DWORD WINAPI GetObjectType(HGDIOBJ handle) {
    // An object deleted while selected still has its type until its context lets it go.
    if (GdiObject* object = GdiObjects().Get(reinterpret_cast<uintptr_t>(handle))) return object->type;
    // A handle not in the object table is looked for among device contexts, with memory contexts
    // reporting OBJ_MEMDC; anything else gives 0 with no last error.
    if (DeviceContext* dc = DeviceContexts().Get(reinterpret_cast<uintptr_t>(handle)))
        return dc->kind == DcKind::Memory ? OBJ_MEMDC : OBJ_DC;
    return 0;
}

BOOL WINAPI DeleteObject(HGDIOBJ handle) {
    GdiObject* object = GdiObjects().Get(reinterpret_cast<uintptr_t>(handle));
    if (!object) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // Deleting a stock object, or one already pending, reports success and does nothing.
    if (object->stock || object->deletePending) return TRUE;
    // An object still selected lives on until its context lets it go.
    if (ContextHolding(handle)) {
        object->deletePending = true;
        return TRUE;
    }
    GdiObjects().Remove(reinterpret_cast<uintptr_t>(handle));
    return TRUE;
}

int WINAPI GetObjectA(HGDIOBJ handle, int size, LPVOID buffer) {
    GdiObject* object = LookUpObject(handle);
    if (!object) return 0;
    // With no buffer this returns the size the caller needs; a buffer smaller than the data gives
    // 0 with no last error set.
    auto copyOut = [&](const void* data, int dataSize) {
        if (!buffer) return dataSize;
        if (size < dataSize) return 0;
        std::memcpy(buffer, data, size_t(dataSize));
        return dataSize;
    };
    switch (object->type) {
        case OBJ_BITMAP: {
            const Surface& s = object->bitmap.surface;
            BITMAP bm{};
            bm.bmWidth = s.width;
            bm.bmHeight = s.height;
            bm.bmPlanes = 1;
            bm.bmBitsPixel = WORD(s.bitsPerPixel);
            // Device-dependent bitmaps report rows padded to 2 bytes and keep their bits to themselves.
            bm.bmWidthBytes = object->bitmap.dibSection ? s.stride : ((s.width * s.bitsPerPixel + 15) / 16) * 2;
            bm.bmBits = object->bitmap.dibSection ? s.bits : nullptr;
            return copyOut(&bm, sizeof bm);
        }
        case OBJ_PEN: return copyOut(&object->pen.log, sizeof(LOGPEN));
        case OBJ_FONT: return copyOut(&object->font.log, sizeof(LOGFONTA));
        // Brushes land here too, so GetObjectA cannot describe a brush.
        default: SetLastError(ERROR_INVALID_PARAMETER); return 0;
    }
}

HPEN WINAPI CreatePen(int style, int width, COLORREF colour) {
    // Only solid one-pixel pens are drawn; refuse what would be drawn wrongly.
    if (style != PS_SOLID || width > 1) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto object = std::make_unique<GdiObject>();
    object->type = OBJ_PEN;
    object->pen.log.lopnStyle = UINT(style);
    object->pen.log.lopnWidth.x = width;
    // The colour keeps only its low 24 bits, as brushes do.
    object->pen.log.lopnColor = colour & 0xffffff;
    return static_cast<HPEN>(AddObject(std::move(object)));
}

HBRUSH WINAPI CreateSolidBrush(COLORREF colour) {
    auto object = std::make_unique<GdiObject>();
    object->type = OBJ_BRUSH;
    // Not stock, so DeleteObject frees it and LiveGdiObjectCount counts it until then.
    object->brush.colour = colour & 0xffffff;
    return static_cast<HBRUSH>(AddObject(std::move(object)));
}
