// BitBlt between colour and one-bit bitmaps: the raster operations the
// artwork uses and the documented conversions in both directions.
#include "conformance/check.h"
#include "support/gdi_canvas.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string>

using gdi_test::Canvas;

namespace {

const COLORREF kGreen = RGB(0, 255, 0);
const COLORREF kRed = RGB(255, 0, 0);
const COLORREF kBlue = RGB(0, 0, 255);
const COLORREF kWhite = RGB(255, 255, 255);
const COLORREF kBlack = RGB(0, 0, 0);

// A memory context holding a fresh one-bit device-dependent bitmap.
struct Mask {
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap;
    HGDIOBJ previous;
    // The constructor keeps the bitmap the fresh context held so that the destructor can select it
    // back first; that frees the mask bitmap from the context before it is deleted, and deleting
    // the context puts nothing stale back.
    Mask(int w, int h) : bitmap(CreateBitmap(w, h, 1, 1, nullptr)) { previous = SelectObject(dc, bitmap); }
    ~Mask() {
        SelectObject(dc, previous);
        DeleteDC(dc);
        DeleteObject(bitmap);
    }
};

}  // namespace

CONFORMANCE_TEST(GdiColourToMonochromeMarksBackgroundColourPixels) {
    Canvas colour(4, 1);
    SetPixel(colour.dc, 0, 0, kGreen);
    SetPixel(colour.dc, 1, 0, kRed);
    SetPixel(colour.dc, 2, 0, RGB(0, 254, 0));
    SetPixel(colour.dc, 3, 0, kWhite);
    Mask mask(4, 1);
    SetBkColor(colour.dc, kGreen);
    // In a colour-to-one-bit copy, the source context's background colour set just above decides
    // which pixels become 1.
    CHECK(BitBlt(mask.dc, 0, 0, 4, 1, colour.dc, 0, 0, SRCCOPY));
    // Only the exact background colour becomes 1 (white); even white itself becomes 0.
    CHECK_EQ(GetPixel(mask.dc, 0, 0), kWhite);
    CHECK_EQ(GetPixel(mask.dc, 1, 0), kBlack);
    CHECK_EQ(GetPixel(mask.dc, 2, 0), kBlack);
    CHECK_EQ(GetPixel(mask.dc, 3, 0), kBlack);
}

// The section has three table entries. Entries 0 and 1 are the same green, and pixels 0 and 3 use
// entry 0.
CONFORMANCE_TEST(GdiPaletteToMonochromeComparesIndexes) {
    // Two entries of one colour: only the entry the background colour maps to becomes 1.
    struct {
        BITMAPINFOHEADER header;
        RGBQUAD colours[3];
    } info = {};
    info.header.biSize = sizeof info.header;
    info.header.biWidth = 4;
    info.header.biHeight = 1;
    info.header.biPlanes = 1;
    info.header.biBitCount = 8;
    info.header.biClrUsed = 3;
    info.colours[0] = RGBQUAD{0, 255, 0, 0};
    info.colours[1] = RGBQUAD{0, 255, 0, 0};
    info.colours[2] = RGBQUAD{255, 0, 0, 0};
    BYTE* bits = nullptr;
    HBITMAP dib = CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS,
                                   reinterpret_cast<void**>(&bits), nullptr, 0);
    CHECK(dib != nullptr);
    if (!dib) return;
    // At 8 bits per pixel, each byte is one pixel's table index. A one-row image needs no row
    // padding to reach these four bytes.
    bits[0] = 0;
    bits[1] = 1;
    bits[2] = 2;
    bits[3] = 0;
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ previous = SelectObject(dc, dib);
    Mask mask(4, 1);
    // RGB(0, 250, 0) matches no entry exactly. It still picks entry 0 over the identical entry 1,
    // so the expected pattern is the same on both passes.
    for (COLORREF background : {kGreen, RGB(0, 250, 0)}) {  // exact, and nearest to entry 0
        SetBkColor(dc, background);
        CHECK(BitBlt(mask.dc, 0, 0, 4, 1, dc, 0, 0, SRCCOPY));
        CHECK_EQ(GetPixel(mask.dc, 0, 0), kWhite);
        CHECK_EQ(GetPixel(mask.dc, 1, 0), kBlack);
        CHECK_EQ(GetPixel(mask.dc, 2, 0), kBlack);
        // Pixel 1 is the same green as pixels 0 and 3 but uses index 1, so it comes out 0.
        CHECK_EQ(GetPixel(mask.dc, 3, 0), kWhite);
    }
    SelectObject(dc, previous);
    DeleteDC(dc);
    DeleteObject(dib);
}

CONFORMANCE_TEST(GdiMonochromeToColourUsesDestinationTextAndBackground) {
    Mask mask(2, 1);
    SetPixel(mask.dc, 0, 0, kBlack);
    SetPixel(mask.dc, 1, 0, kWhite);
    Canvas colour(2, 1);
    SetTextColor(colour.dc, kRed);
    SetBkColor(colour.dc, kBlue);
    // The source context's colours play no part.
    SetTextColor(mask.dc, kGreen);
    SetBkColor(mask.dc, kGreen);
    CHECK(BitBlt(colour.dc, 0, 0, 2, 1, mask.dc, 0, 0, SRCCOPY));
    CHECK_EQ(colour.At(0, 0), kRed);
    CHECK_EQ(colour.At(1, 0), kBlue);
}

// Each case copies a two-pixel mask, black then white, onto a fresh destination. Black reads as
// all-zero source bits and white as all-one bits, so AND, OR and XOR act per channel.
CONFORMANCE_TEST(GdiRasterOperationsBetweenMonochromeAndColour) {
    struct Case {
        const char* name;
        DWORD rop;
        COLORREF whereMaskIsBlack;
        COLORREF whereMaskIsWhite;
    };
    // Destination starts as (16, 32, 64); text colour black, background white (the defaults).
    const COLORREF start = RGB(16, 32, 64);
    // SRCINVERT with white XORs each channel with 255. For example, 16, 32 and 64 become 239, 223
    // and 191.
    const Case cases[] = {
        {"SRCCOPY", SRCCOPY, kBlack, kWhite},
        {"NOTSRCCOPY", NOTSRCCOPY, kWhite, kBlack},
        {"SRCAND", SRCAND, kBlack, start},
        {"SRCPAINT", SRCPAINT, start, kWhite},
        {"SRCINVERT", SRCINVERT, start, RGB(239, 223, 191)},
    };
    for (const Case& c : cases) {
        Mask mask(2, 1);
        SetPixel(mask.dc, 0, 0, kBlack);
        SetPixel(mask.dc, 1, 0, kWhite);
        Canvas colour(2, 1, start);
        CHECK(BitBlt(colour.dc, 0, 0, 2, 1, mask.dc, 0, 0, c.rop));
        // Formatting the name and both colours into one string lets a failing check show which
        // operation failed and both pixels at once. The COLORREF values are printed as raw hex,
        // blue in the high byte.
        char actual[64], expected[64];
        std::snprintf(actual, sizeof actual, "%s %06lx %06lx", c.name, (unsigned long)colour.At(0, 0),
                      (unsigned long)colour.At(1, 0));
        std::snprintf(expected, sizeof expected, "%s %06lx %06lx", c.name, (unsigned long)c.whereMaskIsBlack,
                      (unsigned long)c.whereMaskIsWhite);
        CHECK_EQ(std::string(actual), std::string(expected));
    }
}

CONFORMANCE_TEST(GdiMaskedCopyKeysOutOneColour) {
    // The transparent drawing recipe: mask from the key colour, then AND and OR.
    Canvas picture(3, 1);
    SetPixel(picture.dc, 0, 0, kGreen);
    SetPixel(picture.dc, 1, 0, kRed);
    SetPixel(picture.dc, 2, 0, kGreen);
    Canvas screen(3, 1, kBlue);
    Mask mask(3, 1), inverse(3, 1);
    SetBkColor(picture.dc, kGreen);
    // With green as the background, the mask becomes 1, 0, 1: white where the key colour is and
    // black under the red pixel.
    BitBlt(mask.dc, 0, 0, 3, 1, picture.dc, 0, 0, SRCCOPY);
    // The next one-bit-to-colour copy into the picture maps 1 to the picture's own background and
    // 0 to its text colour. Resetting the background to white turns the inverse mask into white
    // where red survives. Left green, red AND green would give black there.
    SetBkColor(picture.dc, kWhite);
    // The inverse comes out 0, 1, 0.
    BitBlt(inverse.dc, 0, 0, 3, 1, mask.dc, 0, 0, NOTSRCCOPY);
    // The screen keeps its blue where the mask is white and turns black under the shape.
    BitBlt(screen.dc, 0, 0, 3, 1, mask.dc, 0, 0, SRCAND);
    // The picture becomes black, red, black, so the OR below adds only the red pixel onto the
    // black hole.
    BitBlt(picture.dc, 0, 0, 3, 1, inverse.dc, 0, 0, SRCAND);
    BitBlt(screen.dc, 0, 0, 3, 1, picture.dc, 0, 0, SRCPAINT);
    CHECK_EQ(screen.At(0, 0), kBlue);
    CHECK_EQ(screen.At(1, 0), kRed);
    CHECK_EQ(screen.At(2, 0), kBlue);
}

CONFORMANCE_TEST(GdiOneBitDibSectionUsesItsColourTable) {
    struct {
        BITMAPINFOHEADER header;
        RGBQUAD colours[2];
    } info = {};
    info.header.biSize = sizeof info.header;
    info.header.biWidth = 8;
    info.header.biHeight = 1;
    info.header.biPlanes = 1;
    info.header.biBitCount = 1;
    // RGBQUAD lists blue, green, red and reserved, so these two entries are green and magenta.
    info.colours[0] = RGBQUAD{0, 255, 0, 0};    // green
    info.colours[1] = RGBQUAD{255, 0, 255, 0};  // magenta
    BYTE* bits = nullptr;
    HBITMAP dib = CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS,
                                   reinterpret_cast<void**>(&bits), nullptr, 0);
    CHECK(dib != nullptr);
    if (!dib) return;
    // The most significant bit is the leftmost pixel. 0xF0 makes pixels 0 to 3 use entry 1 and
    // pixels 4 to 7 use entry 0.
    bits[0] = 0xF0;
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ previous = SelectObject(dc, dib);
    Canvas colour(8, 1);
    // These destination colours are set only to show they are ignored: a one-bit DIB section
    // converts through its own table.
    SetTextColor(colour.dc, kRed);
    SetBkColor(colour.dc, kBlue);
    BitBlt(colour.dc, 0, 0, 8, 1, dc, 0, 0, SRCCOPY);
    CHECK_EQ(colour.At(0, 0), RGB(255, 0, 255));
    CHECK_EQ(colour.At(7, 0), kGreen);
    SelectObject(dc, previous);
    DeleteDC(dc);
    DeleteObject(dib);
}

CONFORMANCE_TEST(GdiDibColorTableCountsAndClipping) {
    struct {
        BITMAPINFOHEADER header;
        RGBQUAD colours[16];
    } info = {};
    info.header.biSize = sizeof info.header;
    info.header.biWidth = 2;
    info.header.biHeight = 2;
    info.header.biPlanes = 1;
    info.header.biBitCount = 4;
    info.header.biClrUsed = 3;
    // With the RGBQUAD field order, entry i has red 3·i, so entry 2's red is 6, which the check
    // below reads.
    for (int i = 0; i < 3; ++i) info.colours[i] = RGBQUAD{BYTE(i), BYTE(i * 2), BYTE(i * 3), 0};
    void* bits = nullptr;
    HBITMAP dib = CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS, &bits, nullptr, 0);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ previous = SelectObject(dc, dib);
    RGBQUAD table[256];
    // Filling the buffer with 0x55 means an entry read back as all zero came from the section, not
    // from untouched memory.
    std::memset(table, 0x55, sizeof table);
    // The section's table has the depth's full size, whatever biClrUsed says; unused entries are black.
    CHECK_EQ(GetDIBColorTable(dc, 0, 256, table), 16u);
    CHECK_EQ(table[2].rgbRed, 6);
    CHECK_EQ(table[5].rgbRed + table[5].rgbGreen + table[5].rgbBlue, 0);
    // Reads are clamped to the 16 entries: starting at 1 gives 15, starting at 15 gives 1, and
    // starting at 16 gives none.
    CHECK_EQ(GetDIBColorTable(dc, 1, 256, table), 15u);
    CHECK_EQ(GetDIBColorTable(dc, 15, 4, table), 1u);
    CHECK_EQ(GetDIBColorTable(dc, 16, 1, table), 0u);
    RGBQUAD grey = {192, 192, 192, 0};
    RGBQUAD greys[4] = {grey, grey, grey, grey};
    CHECK_EQ(SetDIBColorTable(dc, 2, 4, greys), 4u);
    // Writes are clamped the same way. Starting at 14 writes entries 14 and 15 only, and the read
    // below finds entry 15 grey.
    CHECK_EQ(SetDIBColorTable(dc, 14, 4, greys), 2u);
    CHECK_EQ(SetDIBColorTable(dc, 16, 4, greys), 0u);
    CHECK_EQ(GetDIBColorTable(dc, 15, 1, table), 1u);
    CHECK_EQ(table[0].rgbGreen, 192);
    // A context holding a device-dependent bitmap has no colour table to give.
    HDC plain = CreateCompatibleDC(nullptr);
    // The fresh context still holds its default one-bit bitmap, not a DIB section.
    CHECK_EQ(GetDIBColorTable(plain, 0, 2, table), 0u);
    DeleteDC(plain);
    SelectObject(dc, previous);
    DeleteDC(dc);
    DeleteObject(dib);
}

CONFORMANCE_TEST(GdiBitmapSelectionRules) {
    HBITMAP bitmap = CreateBitmap(4, 4, 1, 1, nullptr);
    HDC first = CreateCompatibleDC(nullptr), second = CreateCompatibleDC(nullptr);
    HGDIOBJ previous = SelectObject(first, bitmap);
    CHECK(previous != nullptr);
    // A new memory context already holds a default bitmap, which is what the first selection hands
    // back.
    CHECK_EQ(GetObjectType(previous), static_cast<DWORD>(OBJ_BITMAP));
    // One bitmap, one context.
    CHECK(SelectObject(second, bitmap) == nullptr);
    // Deleting it while selected succeeds (again too), but it lives until its context lets it go.
    CHECK(DeleteObject(bitmap));
    CHECK(DeleteObject(bitmap));
    // The bitmap's type stays readable while the first context still holds it.
    CHECK_EQ(GetObjectType(bitmap), static_cast<DWORD>(OBJ_BITMAP));
    CHECK(DeleteDC(first));
    // Deleting the context releases the bitmap, and its deferred deletion then takes effect, so it
    // no longer has a type.
    CHECK_EQ(GetObjectType(bitmap), 0u);
    // A fresh memory context is monochrome, so its compatible bitmaps are too.
    HBITMAP compatible = CreateCompatibleBitmap(second, 3, 3);
    BITMAP info = {};
    CHECK_EQ(GetObjectA(compatible, sizeof info, &info), static_cast<int>(sizeof info));
    // The second context has never had a colour bitmap selected, so a bitmap compatible with it
    // has one bit per pixel.
    CHECK_EQ(info.bmBitsPixel, 1);
    CHECK(DeleteObject(compatible));
    CHECK(DeleteDC(second));
}
