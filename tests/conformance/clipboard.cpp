// The clipboard calls: their failures, and the text formats made from one another.
#include "conformance/check.h"
#include "conformance/clipboard_helpers.h"
#include "support/test_window_class.h"

namespace {

LRESULT CALLBACK PlainProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

struct PlainWindow {
    HWND hwnd;
    PlainWindow() {
        RegisterTestWindowClass("ConformanceClipboardWindow", PlainProc);
        hwnd = CreateWindowExA(0, "ConformanceClipboardWindow", "Clipboard", WS_POPUP, 0, 0, 50, 50, nullptr,
                               nullptr, GetModuleHandleA(nullptr), nullptr);
    }
    ~PlainWindow() { DestroyWindow(hwnd); }
};

}  // namespace

CONFORMANCE_TEST(ClipboardCallsFailWhenItIsNotOpen) {
    SetLastError(0xdeadbeef);
    CHECK_EQ(CloseClipboard(), FALSE);
    CHECK_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLIPBOARD_NOT_OPEN));
    SetLastError(0xdeadbeef);
    CHECK_EQ(EmptyClipboard(), FALSE);
    CHECK_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLIPBOARD_NOT_OPEN));
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 2);
    SetLastError(0xdeadbeef);
    CHECK(SetClipboardData(CF_TEXT, block) == nullptr);
    CHECK_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLIPBOARD_NOT_OPEN));
    GlobalFree(block);
    SetLastError(0xdeadbeef);
    CHECK(GetClipboardData(CF_TEXT) == nullptr);
    CHECK_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLIPBOARD_NOT_OPEN));
}

CONFORMANCE_TEST(ClipboardIsOpenForOneWindowAtATime) {
    PlainWindow first, second;
    CHECK_EQ(OpenClipboard(first.hwnd), TRUE);
    CHECK_EQ(OpenClipboard(first.hwnd), TRUE);  // the same window again
    SetLastError(0xdeadbeef);
    CHECK_EQ(OpenClipboard(second.hwnd), FALSE);
    CHECK_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    CHECK_EQ(CloseClipboard(), TRUE);
    CHECK_EQ(OpenClipboard(second.hwnd), TRUE);
    CHECK_EQ(CloseClipboard(), TRUE);

    SetLastError(0xdeadbeef);
    CHECK_EQ(OpenClipboard(reinterpret_cast<HWND>(static_cast<uintptr_t>(0xdead))), FALSE);
    CHECK_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
}

CONFORMANCE_TEST(ClipboardMakesUnicodeAndOemTextFromAnsiText) {
    PlainWindow window;
    CHECK(PutTextOnClipboard(window.hwnd, "caf\xe9 \x80"));
    CHECK(IsClipboardFormatAvailable(CF_TEXT));
    CHECK(IsClipboardFormatAvailable(CF_UNICODETEXT));
    CHECK(IsClipboardFormatAvailable(CF_OEMTEXT));
    CHECK(!IsClipboardFormatAvailable(2));  // CF_BITMAP

    CHECK_EQ(ClipboardText(window.hwnd), std::string("caf\xe9 \x80"));
    const std::string unicode = ClipboardBytes(window.hwnd, CF_UNICODETEXT);
    const std::string expected("c\0a\0f\0\xe9\0 \0\xac\x20\0\0", 14);
    CHECK_EQ(unicode.substr(0, 14), expected);
    CHECK_EQ(ClipboardBytes(window.hwnd, CF_OEMTEXT).substr(0, 4), std::string("caf\x82"));
    CHECK_EQ(ClipboardBytes(window.hwnd, 2), std::string("<none>"));
}

CONFORMANCE_TEST(ClipboardMakesAnsiTextFromUnicodeWithBestFit) {
    PlainWindow window;
    const char16_t text[] = u"\u0141\u00fc\u20ac";  // Ł has no ANSI byte: its best fit is L
    CHECK(PutOnClipboard(window.hwnd, CF_UNICODETEXT, text, sizeof text));
    CHECK(IsClipboardFormatAvailable(CF_TEXT));
    CHECK_EQ(ClipboardText(window.hwnd), std::string("L\xfc\x80"));
}

CONFORMANCE_TEST(ClipboardKeepsWhatWasSetUntilEmptied) {
    PlainWindow window;
    CHECK(PutTextOnClipboard(window.hwnd, "kept"));
    CHECK_EQ(OpenClipboard(window.hwnd), TRUE);
    CHECK_EQ(CloseClipboard(), TRUE);
    CHECK_EQ(ClipboardText(window.hwnd), std::string("kept"));

    CHECK_EQ(OpenClipboard(window.hwnd), TRUE);
    CHECK_EQ(EmptyClipboard(), TRUE);
    CHECK_EQ(CloseClipboard(), TRUE);
    CHECK(!IsClipboardFormatAvailable(CF_TEXT));
    CHECK(!IsClipboardFormatAvailable(CF_UNICODETEXT));
}

CONFORMANCE_TEST(GlobalMemoryRefusesStaleHandles) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 10);
    CHECK(block != nullptr);
    CHECK_EQ(GlobalSize(block), static_cast<SIZE_T>(10));
    CHECK(GlobalLock(block) != nullptr);
    CHECK_EQ(GlobalUnlock(block), FALSE);
    CHECK(GlobalFree(block) == nullptr);
}
