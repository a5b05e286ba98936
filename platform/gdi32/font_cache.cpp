/*
 * Supplies glyph bitmaps and metrics for ANSI text from TrueType faces through FreeType. LoadFace
 * opens the regular or bold face once, from the first file that loads. FontFor keeps one
 * FreeTypeFont per pixel size and weight, and each renders the glyph for a byte on first request
 * as a monochrome mask with one byte per pixel, then keeps it. Metrics follow the OS/2 table's
 * Windows values, and EmForCellHeight turns a Windows cell height into the em size FontFor takes.
 */
#include "platform/gdi32/font_cache.h"

#include "platform/common/ansi_text.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <cmath>
#include <map>
#include <memory>

namespace layer {
namespace {

// Liberation Sans has the widths of the sans-serif faces dialogs were laid out
// for; DejaVu Sans, wider, is the fallback.
const char* const kRegularFiles[] = {"/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf",
                                     "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"};
const char* const kBoldFiles[] = {"/usr/share/fonts/truetype/liberation/LiberationSans-Bold.ttf",
                                  "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"};

FT_Face LoadFace(bool bold) {
    // The library is initialised once; on failure it stays null and no face is ever loaded.
    static FT_Library library = [] {
        FT_Library lib = nullptr;
        return FT_Init_FreeType(&lib) == 0 ? lib : nullptr;
    }();
    static FT_Face faces[2] = {};
    static bool tried[2] = {};
    int which = bold ? 1 : 0;
    // Each weight tries its files only once; a failure stays null, and later calls return it
    // without retrying.
    if (!tried[which] && library) {
        tried[which] = true;
        for (const char* file : bold ? kBoldFiles : kRegularFiles) {
            if (FT_New_Face(library, file, 0, &faces[which]) == 0) break;
            // Cleared so that a failed attempt leaves no face behind.
            faces[which] = nullptr;
        }
    }
    return faces[which];
}

// The vertical extent Windows uses: the OS/2 table's win ascent and descent.
void WinExtent(FT_Face face, double* ascent, double* descent) {
    auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    *ascent = os2 ? os2->usWinAscent : face->ascender;
    *descent = os2 ? os2->usWinDescent : -face->descender;
}

class FreeTypeFont : public FontInstance {
public:
    FreeTypeFont(FT_Face face, int pixelSize) : face_(face), pixelSize_(pixelSize) {
        double ascent, descent, em = face->units_per_EM;
        WinExtent(face, &ascent, &descent);
        // Font units scale to pixels by pixelSize / em: a 2048-unit em with win ascent 1854 at 16
        // pixels gives round(14.48) = 14.
        metrics_.ascent = int(std::lround(ascent * pixelSize / em));
        metrics_.descent = int(std::lround(descent * pixelSize / em));
        auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
        // Without an OS/2 table, half the widest advance stands in for the average.
        double average = os2 ? os2->xAvgCharWidth : face->max_advance_width / 2.0;
        metrics_.averageWidth = int(std::lround(average * pixelSize / em));
        metrics_.maxWidth = int(std::lround(face->max_advance_width * double(pixelSize) / em));
    }

    const FontMetrics& Metrics() const override { return metrics_; }

    const Glyph& GlyphOf(unsigned char c) override {
        // Glyphs are cached by byte value; a failed render also caches its empty glyph, so it is
        // never retried.
        std::unique_ptr<Glyph>& slot = glyphs_[c];
        if (!slot) slot = Render(c);
        return *slot;
    }

private:
    std::unique_ptr<Glyph> Render(unsigned char c) {
        auto glyph = std::make_unique<Glyph>();
        // Fonts of several sizes share a face; setting a size makes FreeType run the font's
        // hinting set-up again at the next glyph, so it is set only when it changes.
        const FT_Size_Metrics& now = face_->size->metrics;
        if (now.x_ppem != pixelSize_ || now.y_ppem != pixelSize_) FT_Set_Pixel_Sizes(face_, 0, FT_UInt(pixelSize_));
        // The byte is mapped to its Unicode character first; a character that fails to load gives
        // an empty glyph with zero advance.
        if (FT_Load_Char(face_, UnicodeFromAnsi(c), FT_LOAD_RENDER | FT_LOAD_TARGET_MONO) != 0) return glyph;
        FT_GlyphSlot slot = face_->glyph;
        const FT_Bitmap& bitmap = slot->bitmap;
        glyph->left = slot->bitmap_left;
        glyph->top = slot->bitmap_top;
        // The advance is in 26.6 fixed point, and adding 32 before the shift rounds to the nearest
        // pixel: 600 (9.375 pixels) becomes 9.
        glyph->advance = int((slot->advance.x + 32) >> 6);
        // Any mode other than 1-bit leaves the glyph with position and advance but no pixels.
        if (bitmap.pixel_mode != FT_PIXEL_MODE_MONO) return glyph;
        glyph->width = int(bitmap.width);
        glyph->rows = int(bitmap.rows);
        glyph->bits.resize(size_t(glyph->width) * size_t(glyph->rows));
        for (int y = 0; y < glyph->rows; ++y) {
            const uint8_t* row = bitmap.buffer + y * bitmap.pitch;
            for (int x = 0; x < glyph->width; ++x)
                glyph->bits[size_t(y) * size_t(glyph->width) + size_t(x)] = (row[x >> 3] >> (7 - (x & 7))) & 1;
        }
        return glyph;
    }

    FT_Face face_;
    int pixelSize_;
    FontMetrics metrics_;
    std::unique_ptr<Glyph> glyphs_[256];
};

}  // namespace

FontInstance* FontFor(int pixelSize, bool bold) {
    static std::map<std::pair<int, bool>, std::unique_ptr<FontInstance>> instances;
    // operator[] adds an empty slot on first lookup; if no face loads it stays empty, and later
    // calls return nullptr again.
    std::unique_ptr<FontInstance>& slot = instances[{pixelSize, bold}];
    if (!slot) {
        FT_Face face = LoadFace(bold);
        if (!face) return nullptr;
        slot = std::make_unique<FreeTypeFont>(face, pixelSize);
    }
    return slot.get();
}

int EmForCellHeight(int cellHeight, bool bold) {
    FT_Face face = LoadFace(bold);
    if (!face) return cellHeight;
    double ascent, descent;
    WinExtent(face, &ascent, &descent);
    // The cell spans win ascent plus descent: 2048 units per em with 1854 + 434 at a cell of 16
    // gives round(14.32) = 14, and the result is never below 1.
    long em = std::lround(cellHeight * face->units_per_EM / (ascent + descent));
    return em < 1 ? 1 : int(em);
}

}  // namespace layer
