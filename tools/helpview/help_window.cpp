#include "tools/helpview/help_window.h"

#include <algorithm>

namespace {

constexpr int kMargin = 6;
constexpr int kScrollWidth = 16;
constexpr int kMinThumb = 10;

struct View {
    std::vector<std::string> lines;
    int topLine = 0;
    int lineHeight = 16;
};

// One window per process, so the view is the process's.
View view;

RECT ScrollTrack(HWND hwnd) {
    RECT client;
    GetClientRect(hwnd, &client);
    client.left = std::max(client.left, client.right - kScrollWidth);
    return client;
}

int VisibleLines(HWND hwnd) {
    RECT client;
    GetClientRect(hwnd, &client);
    return std::max(1, (client.bottom - client.top - 2 * kMargin) / view.lineHeight);
}

int LastTopLine(HWND hwnd) { return std::max(0, static_cast<int>(view.lines.size()) - VisibleLines(hwnd)); }

RECT Thumb(HWND hwnd) {
    RECT track = ScrollTrack(hwnd);
    const int height = track.bottom - track.top;
    const int total = std::max(1, static_cast<int>(view.lines.size()));
    const int shown = std::min(total, VisibleLines(hwnd));
    const int thumbHeight = std::max(kMinThumb, height * shown / total);
    const int last = LastTopLine(hwnd);
    RECT thumb = track;
    thumb.top = track.top + (last ? (height - thumbHeight) * view.topLine / last : 0);
    thumb.bottom = thumb.top + thumbHeight;
    return thumb;
}

void ScrollTo(HWND hwnd, int line) {
    line = std::clamp(line, 0, LastTopLine(hwnd));
    if (line == view.topLine) return;
    view.topLine = line;
    InvalidateRect(hwnd, nullptr, TRUE);
}

void Paint(HWND hwnd) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(hwnd, &paint);
    RECT client;
    GetClientRect(hwnd, &client);
    RECT text = client;
    text.right -= kScrollWidth;
    FillRect(dc, &text, GetSysColorBrush(COLOR_WINDOW));
    HGDIOBJ oldFont = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    int y = kMargin;
    for (size_t i = view.topLine; i < view.lines.size() && y < client.bottom; ++i, y += view.lineHeight)
        ExtTextOutA(dc, kMargin, y, ETO_CLIPPED, &text, view.lines[i].c_str(), view.lines[i].size(), nullptr);
    SelectObject(dc, oldFont);

    RECT track = ScrollTrack(hwnd);
    FillRect(dc, &track, GetSysColorBrush(COLOR_SCROLLBAR));
    RECT thumb = Thumb(hwnd);
    FillRect(dc, &thumb, GetSysColorBrush(COLOR_BTNFACE));
    DrawEdge(dc, &thumb, EDGE_RAISED, BF_RECT);
    EndPaint(hwnd, &paint);
}

void MeasureLines(HWND hwnd) {
    HDC dc = GetDC(hwnd);
    HGDIOBJ oldFont = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    TEXTMETRICA metrics;
    if (GetTextMetricsA(dc, &metrics) && metrics.tmHeight > 0) view.lineHeight = metrics.tmHeight;
    SelectObject(dc, oldFont);
    ReleaseDC(hwnd, dc);
}

void OnKey(HWND hwnd, WPARAM key) {
    const int page = VisibleLines(hwnd);
    switch (key) {
    case VK_UP: ScrollTo(hwnd, view.topLine - 1); break;
    case VK_DOWN: ScrollTo(hwnd, view.topLine + 1); break;
    case VK_PRIOR: ScrollTo(hwnd, view.topLine - page); break;
    case VK_NEXT: ScrollTo(hwnd, view.topLine + page); break;
    case VK_HOME: ScrollTo(hwnd, 0); break;
    case VK_END: ScrollTo(hwnd, LastTopLine(hwnd)); break;
    }
}

// A click on the track pages towards it, as on a scroll bar.
void OnClick(HWND hwnd, int x, int y) {
    RECT track = ScrollTrack(hwnd);
    if (x < track.left) return;
    RECT thumb = Thumb(hwnd);
    if (y < thumb.top) ScrollTo(hwnd, view.topLine - VisibleLines(hwnd));
    else if (y >= thumb.bottom) ScrollTo(hwnd, view.topLine + VisibleLines(hwnd));
}

LRESULT CALLBACK HelpWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE: MeasureLines(hwnd); return 0;
    case WM_PAINT: Paint(hwnd); return 0;
    case WM_KEYDOWN: OnKey(hwnd, wParam); return 0;
    case WM_LBUTTONDOWN: OnClick(hwnd, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)); return 0;
    case WM_SIZE:
        view.topLine = std::min(view.topLine, LastTopLine(hwnd));
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_DESTROY: PostQuitMessage(0); return 0;
    default: return DefWindowProcA(hwnd, message, wParam, lParam);
    }
}

}  // namespace

bool RegisterHelpWindowClass(HINSTANCE instance) {
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = HelpWndProc;
    windowClass.hInstance = instance;
    windowClass.hIcon = LoadIconA(nullptr, IDI_QUESTION);
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    windowClass.hbrBackground = GetSysColorBrush(COLOR_WINDOW);
    windowClass.lpszClassName = kHelpWindowClass;
    return RegisterClassA(&windowClass) != 0;
}

HWND CreateHelpWindow(HINSTANCE instance, const std::string& caption, std::vector<std::string> lines) {
    view.lines = std::move(lines);
    view.topLine = 0;
    return CreateWindowExA(0, kHelpWindowClass, caption.c_str(), WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT,
                           520, 400, nullptr, nullptr, instance, nullptr);
}
