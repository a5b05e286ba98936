/*
 * Turns a LOGFONTA into the GDI's font description (em height in pixels and boldness) and answers
 * a device context's text queries from the cached font instance of that size and weight.
 * CreateFontA fills a LOGFONTA and passes it to CreateFontIndirectA, which stores the description
 * as a font object in the GDI object table. A query goes from the context to its selected font,
 * falling back to the stock system font, and then to FontFor. That instance's ascent, descent,
 * widths and glyph advances supply the metrics and extents. DialogFont makes one shared font,
 * marked stock.
 */
#include "platform/gdi32/fonts.h"

#include "platform/gdi32/font_cache.h"

#include <cstring>

namespace layer {
namespace {

constexpr int kMaxPixelSize = 512;  // far beyond any text the product draws

// The cached instance for the context's selected font, keyed only by em pixel size and boldness,
// so face, italic and width play no part; nullptr when the context is unknown or the cache yields
// none.
FontInstance* InstanceOf(HDC hdc) {
    DeviceContext* dc = LookUpDc(hdc);
    if (!dc) return nullptr;
    const FontData& font = SelectedFont(*dc);
    return FontFor(font.pixelSize, font.bold);
}

// Width is the sum of each byte's glyph advance, and height is ascent plus descent whatever the
// length, so an empty string gives cx 0 and a full cell height. The context is checked before the
// arguments, so a bad handle reports the lookup's error rather than ERROR_INVALID_PARAMETER.
BOOL MeasureText(HDC hdc, LPCSTR text, int length, LPSIZE size) {
    FontInstance* font = InstanceOf(hdc);
    if (!font) return FALSE;
    if (!size || length < 0 || (length > 0 && !text)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    long width = 0;
    // Bytes are read as unsigned, so 0x80 and above index glyphs 128 to 255 rather than going
    // negative.
    for (int i = 0; i < length; ++i) width += font->GlyphOf(static_cast<unsigned char>(text[i])).advance;
    size->cx = LONG(width);
    size->cy = font->Metrics().ascent + font->Metrics().descent;
    return TRUE;
}

}  // namespace

FontData MakeFontData(const LOGFONTA& log) {
    FontData font;
    font.log = log;
    // The face name always ends in a terminator, even when the caller filled the whole field.
    font.log.lfFaceName[sizeof font.log.lfFaceName - 1] = '\0';
    // Weight 600 and above counts as bold, so FW_SEMIBOLD is bold and FW_MEDIUM is not.
    font.bold = log.lfWeight >= 600;
    // Clamping comes before negation, so no lfHeight is negated past its range: -11 gives
    // pixelSize 11, -2000 gives 512, and +20 gives EmForCellHeight(20, bold).
    long height = log.lfHeight;
    // Negative: the em height; positive: the cell height; zero: the default size.
    if (height < 0) font.pixelSize = height < -kMaxPixelSize ? kMaxPixelSize : int(-height);
    else if (height > 0) font.pixelSize = EmForCellHeight(height > kMaxPixelSize ? kMaxPixelSize : int(height), font.bold);
    else font.pixelSize = 13;
    return font;
}

// Reads the table directly rather than through LookUpObject, so a font deleted while selected
// still serves and no error is set; any handle that is not a live font falls back to the stock
// SYSTEM_FONT, which GetStockObject creates on demand.
const FontData& SelectedFont(const DeviceContext& dc) {
    const GdiObject* font = GdiObjects().Get(reinterpret_cast<uintptr_t>(dc.font));
    if (font && font->type == OBJ_FONT) return font->font;
    return GdiObjects().Get(reinterpret_cast<uintptr_t>(GetStockObject(SYSTEM_FONT)))->font;
}

HFONT DialogFont() {
    // Created once, on the first call; -11 asks for an em height of 11 pixels.
    static HFONT font = [] {
        HFONT created = CreateFontA(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                                    CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, "MS Sans Serif");
        // Shared by every dialog, so nobody may delete it.
        if (GdiObject* object = GdiObjects().Get(reinterpret_cast<uintptr_t>(created))) object->stock = true;
        return created;
    }();
    return font;
}

}  // namespace layer

using namespace layer;

HFONT WINAPI CreateFontIndirectA(const LOGFONTA* log) {
    if (!log) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto object = std::make_unique<GdiObject>();
    object->type = OBJ_FONT;
    object->font = MakeFontData(*log);
    return static_cast<HFONT>(AddObject(std::move(object)));
}

HFONT WINAPI CreateFontA(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                         DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision,
                         DWORD quality, DWORD pitchAndFamily, LPCSTR face) {
    LOGFONTA log{};
    log.lfHeight = height;
    log.lfWidth = width;
    log.lfEscapement = escapement;
    log.lfOrientation = orientation;
    log.lfWeight = weight;
    log.lfItalic = BYTE(italic);
    log.lfUnderline = BYTE(underline);
    log.lfStrikeOut = BYTE(strikeOut);
    log.lfCharSet = BYTE(charSet);
    log.lfOutPrecision = BYTE(outPrecision);
    log.lfClipPrecision = BYTE(clipPrecision);
    log.lfQuality = BYTE(quality);
    log.lfPitchAndFamily = BYTE(pitchAndFamily);
    if (face) std::strncpy(log.lfFaceName, face, sizeof log.lfFaceName - 1);
    return CreateFontIndirectA(&log);
}

BOOL WINAPI GetTextMetricsA(HDC hdc, TEXTMETRICA* metrics) {
    DeviceContext* dc = LookUpDc(hdc);
    if (!dc) return FALSE;
    if (!metrics) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const FontData& data = SelectedFont(*dc);
    FontInstance* font = FontFor(data.pixelSize, data.bold);
    if (!font) return FALSE;
    const FontMetrics& m = font->Metrics();
    *metrics = TEXTMETRICA{};
    metrics->tmAscent = m.ascent;
    metrics->tmDescent = m.descent;
    metrics->tmHeight = m.ascent + m.descent;
    // Internal leading is the cell height less the em height: ascent 12 and descent 3 at pixelSize
    // 11 give tmHeight 15 and leading 4.
    metrics->tmInternalLeading = metrics->tmHeight - data.pixelSize;
    metrics->tmAveCharWidth = m.averageWidth;
    metrics->tmMaxCharWidth = m.maxWidth;
    // Weight comes back only as FW_BOLD or FW_NORMAL, whatever lfWeight the font was created with.
    metrics->tmWeight = data.bold ? FW_BOLD : FW_NORMAL;
    metrics->tmDigitizedAspectX = 96;
    metrics->tmDigitizedAspectY = 96;
    metrics->tmFirstChar = 0x20;
    metrics->tmLastChar = 0xff;
    metrics->tmDefaultChar = 0x1f;
    metrics->tmBreakChar = 0x20;
    // Variable pitch (the bit's documented sense), vector, TrueType, Swiss.
    metrics->tmPitchAndFamily = TMPF_FIXED_PITCH | TMPF_VECTOR | TMPF_TRUETYPE | FF_SWISS;
    metrics->tmCharSet = ANSI_CHARSET;
    return TRUE;
}

// Both extent calls share MeasureText, so they agree for every input.
BOOL WINAPI GetTextExtentPointA(HDC hdc, LPCSTR text, int length, LPSIZE size) {
    return MeasureText(hdc, text, length, size);
}

BOOL WINAPI GetTextExtentPoint32A(HDC hdc, LPCSTR text, int length, LPSIZE size) {
    return MeasureText(hdc, text, length, size);
}
