/*
 * Checks the bitmap-drawing helpers by drawing into off-screen memory contexts and reading the
 * result back pixel by pixel with GetPixel. MakeCanvas builds a screen-compatible memory context
 * filled with one colour, and FreeCanvas undoes it. MakeLogo builds a small image with known
 * pixels and deselects its bitmap so the routine under test can select it. LiveGdiObjects is read
 * before and after a draw to show that nothing leaked. The DrawingPrimitives fixture records the
 * windows it makes and destroys them in TearDown.
 */
#include "platform/common/profile.h"
#include "platform/gdi32/gdi_objects.h"
#include "ui/drawing_primitives.h"
#include "unit/app/installer_fixture.h"

#include <vector>

namespace {

// A memory context holding a screen-compatible bitmap, filled with one colour.
struct Canvas {
    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    // The object the bitmap displaced when it was selected into the new context; FreeCanvas puts
    // it back so the bitmap is no longer selected when it is deleted.
    HGDIOBJ before = nullptr;
    int width = 0, height = 0;
};

Canvas MakeCanvas(int width, int height, COLORREF fill) {
    // The display context is needed only as the model for the compatible context and bitmap, and
    // it is deleted as soon as both exist.
    HDC display = CreateDCA("DISPLAY", nullptr, nullptr, nullptr);
    Canvas canvas;
    canvas.dc = CreateCompatibleDC(display);
    canvas.bitmap = CreateCompatibleBitmap(display, width, height);
    DeleteDC(display);
    canvas.before = SelectObject(canvas.dc, canvas.bitmap);
    canvas.width = width;
    canvas.height = height;
    HBRUSH brush = CreateSolidBrush(fill);
    // FillRect excludes the right and bottom edges, so {0, 0, width, height} covers every pixel of
    // the bitmap exactly.
    RECT all = {0, 0, width, height};
    FillRect(canvas.dc, &all, brush);
    DeleteObject(brush);
    return canvas;
}

void FreeCanvas(Canvas& canvas) {
    // Reselecting the original object first matters: Win32 will not delete a bitmap that is still
    // selected into a context.
    SelectObject(canvas.dc, canvas.before);
    DeleteDC(canvas.dc);
    DeleteObject(canvas.bitmap);
}

// Rows are the outer loop, so pixel (x, y) sits at index y * width + x, and two vectors read at
// the same size compare position by position.
std::vector<COLORREF> PixelsOf(HDC dc, int width, int height) {
    std::vector<COLORREF> pixels;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) pixels.push_back(GetPixel(dc, x, y));
    return pixels;
}

// Takes the size from the bitmap itself and selects it into a temporary context. A bitmap can be
// selected into only one context at a time, so the bitmap must not be held by another context when
// this is called.
std::vector<COLORREF> PixelsOf(HBITMAP bitmap) {
    BITMAP info;
    GetObjectA(bitmap, sizeof info, &info);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ before = SelectObject(dc, bitmap);
    std::vector<COLORREF> pixels = PixelsOf(dc, info.bmWidth, info.bmHeight);
    SelectObject(dc, before);
    DeleteDC(dc);
    return pixels;
}

// Sums the layer's counts of GDI objects and of device contexts, so a leaked context shows up just
// as a leaked brush or bitmap does.
size_t LiveGdiObjects() {
    return layer::GdiObjects().Count() + layer::DeviceContexts().Count();
}

class DrawingPrimitives : public InstallerTest {
protected:
    HWND MakeWindow(int width, int height) {
        HWND window = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, width, height, nullptr, nullptr,
                                      installerState.hInstance, nullptr);
        windows_.push_back(window);
        return window;
    }
    void TearDown() override {
        for (HWND window : windows_) DestroyWindow(window);
        InstallerTest::TearDown();
    }
    std::vector<HWND> windows_;
};

const COLORREF kRed = RGB(255, 0, 0), kGreen = RGB(0, 255, 0), kBlue = RGB(0, 0, 255), kCyan = RGB(0, 255, 255);

// 70 x 20: column 0 red, column 1 cyan, then red, with a green key block at columns 40-49.
Canvas MakeLogo() {
    // Column 0 stays red, column 1 becomes cyan and columns 40 to 49 become green; these known
    // positions let the tests locate the logo's origin and its keyed-out area.
    Canvas logo = MakeCanvas(70, 20, kRed);
    RECT key = {40, 0, 50, 20};
    HBRUSH green = CreateSolidBrush(kGreen);
    FillRect(logo.dc, &key, green);
    DeleteObject(green);
    for (int y = 0; y < 20; ++y) SetPixel(logo.dc, 1, y, kCyan);
    // Once the bitmap is released, DrawTransparentBitmapCentered and PixelsOf(HBITMAP) can select
    // it into their own contexts. FreeCanvas later reselects the same original object, which has
    // no effect.
    SelectObject(logo.dc, logo.before);  // the routine selects the bitmap itself
    return logo;
}

// On a palette display the raster operations combine colour-table indexes, so
// the masks only work when black and white each have one index (0 and 255).
class TransparentCopy : public DrawingPrimitives, public ::testing::WithParamInterface<int> {};

TEST_P(TransparentCopy, KeysOutOneColourAndLeavesTheBitmapAlone) {
    // The screen depth comes from the test parameter and is set before the logo and the canvas
    // exist, so both are made at that depth.
    layer::Profile profile = layer::CurrentProfile();
    profile.screenDepth = GetParam();
    layer::SetProfile(profile);
    Canvas logo = MakeLogo();
    const std::vector<COLORREF> original = PixelsOf(logo.bitmap);
    HWND window = MakeWindow(129, 55);
    Canvas screen = MakeCanvas(129, 55, kBlue);
    // The snapshot is taken after every canvas exists, so the comparison afterwards counts only
    // objects created by the draw itself.
    size_t live = LiveGdiObjects();

    DrawTransparentBitmapCentered(screen.dc, window, logo.bitmap, kGreen);
    // (129 - 70) / 2 = 29, (55 - 20) / 2 = 17.
    EXPECT_EQ(GetPixel(screen.dc, 28, 17), kBlue);
    // Screen (29, 17) is logo (0, 0), which is red, and the next pixel is logo column 1, which is
    // cyan. These two checks together pin the origin to exactly 29.
    EXPECT_EQ(GetPixel(screen.dc, 29, 17), kRed);
    EXPECT_EQ(GetPixel(screen.dc, 30, 17), kCyan);
    // This is logo (45, 3), inside the green block, so the blue background must show through.
    EXPECT_EQ(GetPixel(screen.dc, 29 + 45, 20), kBlue);  // green keyed out
    // This is the logo's last pixel, (69, 19). The pixel one column to its right and the pixel one
    // row above the origin lie outside the logo and must stay blue.
    EXPECT_EQ(GetPixel(screen.dc, 29 + 69, 17 + 19), kRed);
    EXPECT_EQ(GetPixel(screen.dc, 29 + 70, 17 + 19), kBlue);
    EXPECT_EQ(GetPixel(screen.dc, 29, 16), kBlue);
    // The masking steps must leave the source bitmap exactly as it was before the draw.
    EXPECT_EQ(PixelsOf(logo.bitmap), original);
    EXPECT_EQ(LiveGdiObjects(), live);
    FreeCanvas(screen);
    FreeCanvas(logo);
}

// Depth 8 exercises the palette case described above the fixture; depth 24 exercises the
// direct-colour case.
INSTANTIATE_TEST_SUITE_P(ScreenDepths, TransparentCopy, ::testing::Values(24, 8));

TEST_F(DrawingPrimitives, TransparentCopyWithAnAbsentKeyIsAPlainCopy) {
    Canvas logo = MakeLogo();
    HWND window = MakeWindow(129, 55);
    Canvas keyed = MakeCanvas(129, 55, kBlue), plain = MakeCanvas(129, 55, kBlue);
    // RGB(1, 2, 3) does not occur anywhere in the logo, so nothing is keyed out. The result must
    // therefore match a plain SRCCOPY at the centred origin (29, 17).
    DrawTransparentBitmapCentered(keyed.dc, window, logo.bitmap, RGB(1, 2, 3));
    DrawBitmap(plain.dc, 29, 17, logo.bitmap, SRCCOPY);
    EXPECT_EQ(PixelsOf(keyed.dc, 129, 55), PixelsOf(plain.dc, 129, 55));
    FreeCanvas(keyed);
    FreeCanvas(plain);
    FreeCanvas(logo);
}

TEST_F(DrawingPrimitives, CentringTruncatesTowardZero) {
    Canvas logo = MakeLogo();
    // C++ division truncates toward zero, so (67 - 70) / 2 is -3 / 2, which is -1. That puts logo
    // column 1 (cyan) at screen x 0; a floor division would put red column 2 there instead.
    HWND narrow = MakeWindow(67, 20);  // 3 narrower than the bitmap: x = -1, not -2
    Canvas screen = MakeCanvas(67, 20, kBlue);
    DrawTransparentBitmapCentered(screen.dc, narrow, logo.bitmap, kGreen);
    EXPECT_EQ(GetPixel(screen.dc, 0, 5), kCyan);
    // Screen x 66 is logo column 67, which is red.
    EXPECT_EQ(GetPixel(screen.dc, 66, 5), kRed);
    FreeCanvas(screen);
    FreeCanvas(logo);
}

// The maker's logo as stored, centred as Draw3D centres it in a window of this size.
std::vector<COLORREF> StoredLogo(int width, int height) {
    // The resource is loaded as a DIB section and copied with SRCCOPY at the same truncated
    // centre, which gives the unaltered reference that Draw3D's output is compared against.
    HBITMAP image = (HBITMAP)LoadImageA(GetModuleHandleA(nullptr), "vintlogo", IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION);
    Canvas expected = MakeCanvas(width, height, kBlue);
    BITMAP info;
    GetObjectA(image, sizeof info, &info);
    DrawBitmap(expected.dc, (width - info.bmWidth) / 2, (height - info.bmHeight) / 2, image, SRCCOPY);
    std::vector<COLORREF> pixels = PixelsOf(expected.dc, width, height);
    FreeCanvas(expected);
    DeleteObject(image);
    return pixels;
}

class Draw3DTest : public DrawingPrimitives {
protected:
    // Each call draws onto a fresh blue canvas, passes Draw3D's return value out through result
    // and returns the pixels row by row.
    std::vector<COLORREF> Draw(const char* name, int* result) {
        Canvas screen = MakeCanvas(kWidth, kHeight, kBlue);
        *result = Draw3D(installerState.hInstance, screen.dc, window_, name);
        std::vector<COLORREF> pixels = PixelsOf(screen.dc, kWidth, kHeight);
        FreeCanvas(screen);
        return pixels;
    }
    void SetUp() override {
        DrawingPrimitives::SetUp();
        window_ = MakeWindow(kWidth, kHeight);
    }
    static const int kWidth = 91, kHeight = 224;  // the maker logo area
    HWND window_ = nullptr;
};

// With the system colours left unchanged, both calls must match the stored image exactly and
// return 0. The second call shows that nothing left behind by the first changes the picture.
TEST_F(Draw3DTest, StandardSchemeDrawsTheStoredGreysTwiceAlike) {
    const std::vector<COLORREF> stored = StoredLogo(kWidth, kHeight);
    int first = -1, second = -1;
    EXPECT_EQ(Draw("vintlogo", &first), stored);
    EXPECT_EQ(Draw("vintlogo", &second), stored);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 0);
}

// Each stored grey is expected to come out as the scheme's entry for it: 128 as for128, 192 as
// for192, 255 as for255, and every other pixel unchanged.
TEST_F(Draw3DTest, ChangedSchemeRemapsTheGreysDownTheChain) {
    const std::vector<COLORREF> stored = StoredLogo(kWidth, kHeight);
    const INT indexes[] = {COLOR_BTNSHADOW, COLOR_BTNFACE, COLOR_BTNHIGHLIGHT};
    const COLORREF saved[] = {GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNFACE), GetSysColor(COLOR_BTNHIGHLIGHT)};
    struct Scheme { COLORREF shadow, face, highlight, for128, for192, for255; };
    const COLORREF odd = RGB(1, 2, 3);
    const Scheme schemes[] = {
        {RGB(10, 20, 30), RGB(40, 50, 60), RGB(70, 80, 90), RGB(10, 20, 30), RGB(40, 50, 60), RGB(70, 80, 90)},
        // Shadow turns 128 into 192, which the face test then turns into 255, and so on.
        {RGB(192, 192, 192), RGB(255, 255, 255), odd, odd, odd, odd},
    };
    for (const Scheme& s : schemes) {
        const COLORREF colours[] = {s.shadow, s.face, s.highlight};
        SetSysColors(3, indexes, colours);
        // Two passes per scheme show that whatever Draw3D keeps between calls does not change a
        // repeated draw.
        for (int pass = 0; pass < 2; ++pass) {
            int result = -1;
            const std::vector<COLORREF> drawn = Draw("vintlogo", &result);
            EXPECT_EQ(result, 0);
            // Checking the size first keeps the indexing below within drawn.
            ASSERT_EQ(drawn.size(), stored.size());
            size_t mismatches = 0;
            for (size_t i = 0; i < stored.size(); ++i) {
                COLORREF expected = stored[i] == RGB(128, 128, 128)   ? s.for128
                                    : stored[i] == RGB(192, 192, 192) ? s.for192
                                    : stored[i] == RGB(255, 255, 255) ? s.for255
                                                                      : stored[i];
                if (drawn[i] != expected) ++mismatches;
            }
            EXPECT_EQ(mismatches, 0u) << "pass " << pass;
        }
    }
    // Restores the three colours this test changed, so later tests see the original scheme.
    SetSysColors(3, indexes, saved);
}

TEST_F(Draw3DTest, ImageWithoutColourTableOrMissingDrawsNothingAndLeaksNothing) {
    const std::vector<COLORREF> untouched(kWidth * kHeight, kBlue);
    // Covers an image without a colour table and a name that loads nothing. In both cases the
    // canvas must stay blue, Draw3D must return 255, and the object count must not change.
    for (const char* name : {"vintbgtc", "nosuchbitmap"}) {
        size_t live = LiveGdiObjects();
        int result = 0;
        EXPECT_EQ(Draw(name, &result), untouched) << name;
        EXPECT_EQ(result, 255) << name;
        EXPECT_EQ(LiveGdiObjects(), live) << name;
    }
}

}  // namespace
