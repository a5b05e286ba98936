// Window placement and the message loop as the installer uses them: MoveWindow to
// centre on the screen, the topmost band, the foreground window, SendMessageTimeoutA,
// subclassing through CallWindowProcA, painting, and the loop's end by PostQuitMessage.
#include "conformance/check.h"
#include "platform/win32.h"
#include "support/test_window_class.h"

#include <vector>

namespace {

std::vector<UINT>& Seen() {
    static std::vector<UINT> seen;
    return seen;
}

RECT g_painted;

LRESULT CALLBACK OrderProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_USER + 1:
        return 42;
    case WM_USER + 5:
        Seen().push_back(message);
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC hdc = BeginPaint(hwnd, &paint);
        if (hdc) g_painted = paint.rcPaint;
        EndPaint(hwnd, &paint);
        Seen().push_back(message);
        return 0;
    }
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

HWND MakePopup(int x = 10, int y = 10) {
    RegisterTestWindowClass("ConformanceOrderWindow", OrderProc);
    return CreateWindowExA(0, "ConformanceOrderWindow", "", WS_POPUP | WS_VISIBLE, x, y, 120, 90, nullptr, nullptr,
                           GetModuleHandleA(nullptr), nullptr);
}

void Drain() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

bool HasTopmostStyle(HWND hwnd) { return (GetWindowLongA(hwnd, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0; }

// True when upper is above lower in the z-order of top-level windows.
bool Above(HWND upper, HWND lower) {
    for (HWND below = GetWindow(upper, GW_HWNDNEXT); below; below = GetWindow(below, GW_HWNDNEXT))
        if (below == lower) return true;
    return false;
}

WNDPROC g_originalProc;
int g_subclassCalls;

LRESULT CALLBACK CountingSubclass(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_USER + 1) ++g_subclassCalls;
    return CallWindowProcA(g_originalProc, hwnd, message, wParam, lParam);
}

}  // namespace

CONFORMANCE_TEST(ScreenMetricsAndCentringByMoveWindow) {
    int width = GetSystemMetrics(SM_CXSCREEN);
    int height = GetSystemMetrics(SM_CYSCREEN);
    CHECK(width >= 640 && height >= 480);
    HDC screen = GetDC(nullptr);
    CHECK_EQ(GetDeviceCaps(screen, HORZRES), width);
    CHECK_EQ(GetDeviceCaps(screen, VERTRES), height);
    ReleaseDC(nullptr, screen);
    CHECK(GetSystemMetrics(SM_CXICON) == 32 && GetSystemMetrics(SM_CYICON) == 32);

    HWND hwnd = MakePopup();
    // As the installer centres its dialog: half the signed difference, truncated.
    CHECK(MoveWindow(hwnd, (width - 437) / 2, (height - 301) / 2, 437, 301, TRUE));
    RECT rect;
    GetWindowRect(hwnd, &rect);
    CHECK_EQ(rect.left, LONG((width - 437) / 2));
    CHECK_EQ(rect.top, LONG((height - 301) / 2));
    CHECK_EQ(rect.right - rect.left, 437L);
    CHECK_EQ(rect.bottom - rect.top, 301L);
    // Larger than the screen: placed as asked, at a negative position.
    CHECK(MoveWindow(hwnd, (width - (width + 20)) / 2, 0, width + 20, 100, FALSE));
    GetWindowRect(hwnd, &rect);
    CHECK_EQ(rect.left, -10L);
    SetLastError(0xdeadbeef);
    CHECK(!MoveWindow(reinterpret_cast<HWND>(0x7ffe), 0, 0, 10, 10, TRUE));
    CHECK_EQ(GetLastError(), DWORD(ERROR_INVALID_WINDOW_HANDLE));
    DestroyWindow(hwnd);
}

CONFORMANCE_TEST(TopmostBandStaysAboveOrdinaryWindows) {
    HWND topmost = MakePopup();
    HWND ordinary = MakePopup(40, 40);
    CHECK(SetWindowPos(topmost, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE));
    CHECK(HasTopmostStyle(topmost));
    CHECK(!HasTopmostStyle(ordinary));
    // An ordinary window brought to the top stays below the topmost band.
    CHECK(SetWindowPos(ordinary, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE));
    CHECK(Above(topmost, ordinary));
    // Leaving the band: the window stays where it was, now an ordinary window.
    CHECK(SetWindowPos(topmost, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE));
    CHECK(!HasTopmostStyle(topmost));
    CHECK(SetWindowPos(ordinary, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE));
    CHECK(Above(ordinary, topmost));
    // SWP_NOMOVE | SWP_NOSIZE kept the place and size.
    RECT rect;
    GetWindowRect(topmost, &rect);
    CHECK_EQ(rect.left, 10L);
    CHECK_EQ(rect.right - rect.left, 120L);
    DestroyWindow(ordinary);
    DestroyWindow(topmost);
}

CONFORMANCE_TEST(ForegroundAndActiveWindow) {
    HWND first = MakePopup();
    HWND second = MakePopup(40, 40);
    CHECK(SetForegroundWindow(first));
    Drain();
    CHECK(GetForegroundWindow() == first);
    CHECK(GetActiveWindow() == first);
    CHECK(SetForegroundWindow(second));
    Drain();
    CHECK(GetForegroundWindow() == second);
    CHECK(GetActiveWindow() == second);
    DestroyWindow(second);
    DestroyWindow(first);
}

CONFORMANCE_TEST(SendMessageTimeoutAnswersAndRefusesStaleWindows) {
    HWND hwnd = MakePopup();
    DWORD_PTR result = 0;
    CHECK(SendMessageTimeoutA(hwnd, WM_USER + 1, 0, 0, SMTO_ABORTIFHUNG, 1000, &result) != 0);
    CHECK_EQ(result, DWORD_PTR(42));
    DestroyWindow(hwnd);
    SetLastError(0xdeadbeef);
    CHECK_EQ(SendMessageTimeoutA(hwnd, WM_USER + 1, 0, 0, SMTO_ABORTIFHUNG, 1000, &result), LRESULT(0));
    CHECK_EQ(GetLastError(), DWORD(ERROR_INVALID_WINDOW_HANDLE));
}

CONFORMANCE_TEST(SubclassingThroughCallWindowProc) {
    HWND hwnd = MakePopup();
    g_subclassCalls = 0;
    g_originalProc = reinterpret_cast<WNDPROC>(SetWindowLongPtrA(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(CountingSubclass)));
    CHECK(g_originalProc == OrderProc);
    CHECK_EQ(SendMessageA(hwnd, WM_USER + 1, 0, 0), LRESULT(42));
    CHECK_EQ(g_subclassCalls, 1);
    DestroyWindow(hwnd);
}

CONFORMANCE_TEST(PaintThenPostedThenQuitEndsTheLoop) {
    HWND hwnd = MakePopup();
    Drain();
    Seen().clear();
    RECT part;
    CHECK(SetRect(&part, 5, 6, 25, 36));
    CHECK(InvalidateRect(hwnd, &part, FALSE));
    CHECK(UpdateWindow(hwnd));
    CHECK_EQ(Seen().size(), size_t(1));
    CHECK_EQ(g_painted.left, 5L);
    CHECK_EQ(g_painted.bottom, 36L);

    // WM_QUIT comes after what was posted before it, carries the exit code, and GetMessageA
    // gives 0 for it.
    PostMessageA(hwnd, WM_USER + 5, 0, 0);
    PostQuitMessage(7);
    MSG msg;
    int messages = 0;
    while (GetMessageA(&msg, nullptr, 0, 0)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
        if (++messages > 100) break;
    }
    CHECK_EQ(msg.message, UINT(WM_QUIT));
    CHECK_EQ(msg.wParam, WPARAM(7));
    CHECK_EQ(Seen().back(), UINT(WM_USER + 5));
    DestroyWindow(hwnd);
    Drain();
}
