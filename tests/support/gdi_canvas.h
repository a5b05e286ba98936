// Memory device contexts to draw on in tests, with pixels that can be read directly. Shared
// by the unit tests and the conformance cases, which also build for Windows: nothing here
// but platform/win32.h and the C++ library.
#pragma once

#include "platform/win32.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace gdi_test {

// A memory context with one bitmap selected into it; the bitmap goes with the context.
struct MemoryCanvas {
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = nullptr;
    HGDIOBJ previous = nullptr;

    explicit MemoryCanvas(HBITMAP made) { Select(made); }
    ~MemoryCanvas() {
        SelectObject(dc, previous);
        DeleteDC(dc);
        DeleteObject(bitmap);
    }
    MemoryCanvas(const MemoryCanvas&) = delete;
    MemoryCanvas& operator=(const MemoryCanvas&) = delete;

protected:
    MemoryCanvas() = default;
    void Select(HBITMAP made) {
        bitmap = made;
        previous = SelectObject(dc, bitmap);
    }
};

// A memory context holding a top-down DIB section of the given depth and colour table.
struct DibCanvas : MemoryCanvas {
    BYTE* bits = nullptr;
    int stride = 0;

    DibCanvas(int width, int height, int bitsPerPixel, const std::vector<RGBQUAD>& colours = {}) {
        std::vector<uint8_t> storage(sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD), 0);
        auto* info = reinterpret_cast<BITMAPINFO*>(storage.data());
        info->bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info->bmiHeader.biWidth = width;
        info->bmiHeader.biHeight = -height;
        info->bmiHeader.biPlanes = 1;
        info->bmiHeader.biBitCount = WORD(bitsPerPixel);
        info->bmiHeader.biCompression = BI_RGB;
        info->bmiHeader.biClrUsed = DWORD(colours.size());
        if (!colours.empty()) std::memcpy(info->bmiColors, colours.data(), colours.size() * sizeof(RGBQUAD));
        Select(CreateDIBSection(nullptr, info, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits), nullptr, 0));
        stride = ((width * bitsPerPixel + 31) / 32) * 4;
    }
};

// A 32-bit DIB canvas filled with one colour, its pixels read as COLORREFs.
struct Canvas : DibCanvas {
    int width;
    int height;

    Canvas(int w, int h, COLORREF fill = RGB(255, 255, 255)) : DibCanvas(w, h, 32), width(w), height(h) {
        Fill(fill);
    }

    void Fill(COLORREF colour) {
        DWORD pixel = (GetRValue(colour) << 16) | (GetGValue(colour) << 8) | GetBValue(colour);
        for (int i = 0; i < width * height; ++i) Pixels()[i] = pixel;
    }
    // The pixel as a COLORREF.
    COLORREF At(int x, int y) const {
        DWORD v = Pixels()[y * width + x];
        return RGB((v >> 16) & 0xff, (v >> 8) & 0xff, v & 0xff);
    }
    // Rows as text, one character per pixel: '#' where the pixel is `ink`, '.' elsewhere.
    std::string Picture(COLORREF ink) const {
        std::string text;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) text += At(x, y) == ink ? '#' : '.';
            text += '|';
        }
        return text;
    }

private:
    DWORD* Pixels() const { return reinterpret_cast<DWORD*>(bits); }
};

inline RGBQUAD Quad(BYTE r, BYTE g, BYTE b) { return RGBQUAD{b, g, r, 0}; }

}  // namespace gdi_test
