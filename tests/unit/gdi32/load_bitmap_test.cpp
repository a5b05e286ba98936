/*
 * Checks bitmaps loaded from the test program's own resources. LoadBitmapA must find them by name
 * in any letter case and give bitmaps of the stored size at the screen DC's depth. LoadImageA with
 * LR_CREATEDIBSECTION must give an 8-bit DIB section whose colour table belongs to that copy
 * alone. An unknown name, or a 10 by 10 size request, gives null.
 */
#include "platform/win32.h"

#include <gtest/gtest.h>

namespace {

TEST(LoadBitmap, ProgramResourcesByNameWithoutRegardToCase) {
    HINSTANCE instance = GetModuleHandleA(nullptr);
    HDC screen = CreateDCA("DISPLAY", nullptr, nullptr, nullptr);
    // Names are written in lower, upper and mixed case, and each must still resolve to a bitmap of
    // the listed width and height.
    struct Case { const char* name; int width, height; } cases[] = {
        {"vintbg", 128, 128}, {"VINTBGTC", 256, 256}, {"tesmaralogo", 191, 70}, {"VintLogo", 70, 217},
    };
    for (const Case& c : cases) {
        HBITMAP bitmap = LoadBitmapA(instance, c.name);
        ASSERT_NE(bitmap, nullptr) << c.name;
        BITMAP info;
        ASSERT_EQ(GetObjectA(bitmap, sizeof info, &info), int(sizeof info));
        EXPECT_EQ(info.bmWidth, c.width) << c.name;
        EXPECT_EQ(info.bmHeight, c.height) << c.name;
        // The depth is expected to match the screen's bits per pixel.
        EXPECT_EQ(info.bmBitsPixel, GetDeviceCaps(screen, BITSPIXEL)) << c.name;
        EXPECT_TRUE(DeleteObject(bitmap));
    }
    EXPECT_EQ(LoadBitmapA(instance, "nosuchbitmap"), nullptr);
    DeleteDC(screen);
}

TEST(LoadBitmap, LoadImageGivesADibSectionWithItsOwnColourTable) {
    HINSTANCE instance = GetModuleHandleA(nullptr);
    HANDLE first = LoadImageA(instance, "vintlogo", IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION);
    HANDLE second = LoadImageA(instance, "vintlogo", IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    BITMAP info;
    ASSERT_EQ(GetObjectA(first, sizeof info, &info), int(sizeof info));
    EXPECT_EQ(info.bmBitsPixel, 8);
    EXPECT_NE(info.bmBits, nullptr);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ previous = SelectObject(dc, first);
    RGBQUAD table[256];
    // Entry 192 is expected to hold red 192, so a later write there is easy to tell apart.
    ASSERT_EQ(GetDIBColorTable(dc, 0, 256, table), 256u);
    EXPECT_EQ(table[192].rgbRed, 192);
    // RGBQUAD's order is blue, green, red, reserved, so this sets entry 192's red to 3.
    table[192] = RGBQUAD{1, 2, 3, 0};
    SetDIBColorTable(dc, 192, 1, &table[192]);
    // The other copy keeps its own table.
    SelectObject(dc, second);
    // Entry 192 of the second copy is read into table[0]; red still 192 shows the write to the
    // first copy did not reach it.
    ASSERT_EQ(GetDIBColorTable(dc, 192, 1, table), 1u);
    EXPECT_EQ(table[0].rgbRed, 192);
    SelectObject(dc, previous);
    DeleteDC(dc);
    DeleteObject(first);
    DeleteObject(second);
    EXPECT_EQ(LoadImageA(instance, "vintlogo", IMAGE_BITMAP, 10, 10, LR_CREATEDIBSECTION), nullptr);
    EXPECT_EQ(LoadImageA(instance, "nosuch", IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION), nullptr);
}

}  // namespace
