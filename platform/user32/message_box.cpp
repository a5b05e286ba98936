// MessageBoxA: a modal "#32770" window holding the message (static 0xFFFF),
// the type's icon and push buttons with the standard identifiers, so that a
// program in another process can find it, read it and answer it with
// WM_COMMAND as it would on Windows.
#include "platform/gdi32/gdi_internal.h"
#include "platform/user32/message_box.h"
#include "platform/user32/message_box_observer.h"
#include "platform/user32/modal_loop.h"
#include "platform/user32/prefixed_text.h"

#include <cctype>
#include <string>

namespace layer {
namespace {

// When set, MessageBoxA hands each call that passes its checks to this observer and returns its
// result, with no window shown.
MessageBoxObserver g_observer = nullptr;

// Layout in pixels: the margin around the content and between the icon and the text, and the size
// and spacing of each push button.
constexpr int kMargin = 11;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 23;
constexpr int kButtonGap = 6;

// One row of buttons for a box type, from left to right; only the first count entries of labels
// and ids are filled.
struct ButtonSet {
    int count;
    const char* labels[3];
    int ids[3];
    int escapeId;  // what Escape and closing answer; 0 when the box has no such way out (its Close greyed)
};

// Indexed by the type's MB_TYPEMASK bits.
const ButtonSet kButtonSets[] = {
    {1, {"OK"}, {IDOK}, IDOK},
    {2, {"OK", "Cancel"}, {IDOK, IDCANCEL}, IDCANCEL},
    {3, {"&Abort", "&Retry", "&Ignore"}, {IDABORT, IDRETRY, IDIGNORE}, 0},
    {3, {"&Yes", "&No", "Cancel"}, {IDYES, IDNO, IDCANCEL}, IDCANCEL},
    {2, {"&Yes", "&No"}, {IDYES, IDNO}, 0},
    {2, {"&Retry", "Cancel"}, {IDRETRY, IDCANCEL}, IDCANCEL},
};

// Maps the MB_ICON bits to a predefined system icon; a type without icon bits gets no icon, and
// the box then leaves no room for one.
LPCSTR SystemIconFor(UINT type) {
    switch (type & MB_ICONMASK) {
        case MB_ICONERROR: return IDI_HAND;
        case MB_ICONQUESTION: return IDI_QUESTION;
        case MB_ICONEXCLAMATION: return IDI_EXCLAMATION;
        case MB_ICONINFORMATION: return IDI_ASTERISK;
        default: return nullptr;
    }
}

// Per-box state, living on MessageBoxA's stack and reached from the window through GWLP_USERDATA;
// every standard button id is nonzero, so an answer of 0 means the box is not yet answered.
struct Box {
    const ButtonSet* buttons;
    HICON icon;
    WNDPROC dialogProc;  // the "#32770" class procedure, for everything the box leaves alone
    int answer = 0;
};

Box* BoxOf(HWND hwnd) { return reinterpret_cast<Box*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA)); }

// Keeps WM_COMMAND from answering with an id the box has no button for: IDCANCEL sent to a Yes/No
// box is ignored.
bool HasButton(const Box* box, int id) {
    for (int i = 0; i < box->buttons->count; ++i)
        if (box->buttons->ids[i] == id) return true;
    return false;
}

// Subclass procedure of the box: it answers on clicks of its own buttons and on WM_CLOSE, paints
// the icon, and passes everything else to the saved class procedure.
LRESULT CALLBACK BoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Box* box = BoxOf(hwnd);
    if (!box) return DefWindowProcA(hwnd, message, wParam, lParam);
    // An id of 0 is no answer, so WM_CLOSE on an Abort/Retry/Ignore or Yes/No box does nothing.
    auto answer = [hwnd, box](int id) {
        if (!id) return;
        box->answer = id;
        WakeModalLoop(hwnd);
    };
    switch (message) {
        case WM_COMMAND:
            if (HIWORD(wParam) == BN_CLICKED && HasButton(box, LOWORD(wParam))) answer(LOWORD(wParam));
            return 0;
        case WM_CLOSE:
            answer(box->buttons->escapeId);
            return 0;
        case WM_PAINT: {
            PAINTSTRUCT paint;
            HDC hdc = BeginPaint(hwnd, &paint);
            // Only the icon is drawn here, at the top-left margin; the text and the buttons are
            // child windows that paint themselves.
            if (hdc && box->icon) DrawIcon(hdc, kMargin, kMargin, box->icon);
            EndPaint(hwnd, &paint);
            return 0;
        }
    }
    return CallWindowProcA(box->dialogProc, hwnd, message, wParam, lParam);
}

// The message wrapped to at most maxWidth in the dialog font.
SIZE MeasureText(const char* text, int maxWidth, UINT format) {
    // A memory DC with the dialog font selected gives the same measure as the STATIC control that
    // later shows the text in that font.
    HDC hdc = CreateCompatibleDC(nullptr);
    HGDIOBJ previous = SelectObject(hdc, DialogFont());
    RECT rect = {0, 0, maxWidth, 0};
    // DT_CALCRECT only computes: with DT_WORDBREAK the width stays within maxWidth and bottom
    // grows to the wrapped height, so three lines of 13 pixels give 39.
    DrawTextA(hdc, text, -1, &rect, format | DT_CALCRECT);
    SelectObject(hdc, previous);
    DeleteDC(hdc);
    return SIZE{rect.right - rect.left, rect.bottom - rect.top};
}

bool HasTopmostStyle(HWND hwnd) { return (GetWindowLongA(hwnd, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0; }

// The id goes in the menu argument, as child windows take it, so GetDlgItem and WM_COMMAND find
// the control by it; the dialog font matches what MeasureText measured.
bool CreateChild(HWND box, const char* className, const char* text, DWORD style, RECT r, int id) {
    HWND child = CreateWindowExA(0, className, text, WS_CHILD | WS_VISIBLE | style, r.left, r.top, r.right - r.left,
                                 r.bottom - r.top, box, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr,
                                 nullptr);
    if (!child) return false;
    SendMessageA(child, WM_SETFONT, reinterpret_cast<WPARAM>(DialogFont()), FALSE);
    return true;
}

// Builds the hidden box: text beside the icon, the buttons centred below, the
// whole sized to its content and centred on the screen.
HWND CreateBox(HWND owner, const char* text, const char* caption, UINT type, Box* box) {
    const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
    const int screenHeight = GetSystemMetrics(SM_CYSCREEN);
    // Without an icon iconSize is 0, so the text starts at the margin and the content height is
    // the text's alone.
    const int iconSize = box->icon ? GetSystemMetrics(SM_CXICON) : 0;
    const UINT textFormat = DT_LEFT | DT_WORDBREAK | DT_EDITCONTROL | DT_NOPREFIX;
    // The message wraps at half the screen width, while the caption is measured on one line.
    const SIZE textSize = MeasureText(text, screenWidth / 2, textFormat);
    const SIZE captionSize = MeasureText(caption, screenWidth, DT_SINGLELINE | DT_NOPREFIX);

    // With a 32-pixel icon and 13-pixel-high text: textLeft = 11+32+11 = 54, contentHeight = 32,
    // buttonsTop = 11+32+11+3 = 57 and clientHeight = 57+23+11 = 91.
    const int textLeft = kMargin + (iconSize ? iconSize + kMargin : 0);
    const int contentHeight = textSize.cy > iconSize ? textSize.cy : iconSize;
    const int buttonsWidth = box->buttons->count * kButtonWidth + (box->buttons->count - 1) * kButtonGap;
    int clientWidth = textLeft + textSize.cx + kMargin;
    // The width is the largest of three: the text plus margins, the buttons plus margins (two
    // buttons: 2*75+6+22 = 178), and five quarters of the caption plus margins.
    if (clientWidth < buttonsWidth + 2 * kMargin) clientWidth = buttonsWidth + 2 * kMargin;
    if (clientWidth < captionSize.cx * 5 / 4 + 2 * kMargin) clientWidth = captionSize.cx * 5 / 4 + 2 * kMargin;
    const int buttonsTop = kMargin + contentHeight + kMargin + 3;
    const int clientHeight = buttonsTop + kButtonHeight + kMargin;

    // The box is topmost when it has no owner, when its owner is topmost, or when MB_TOPMOST asks
    // for it.
    const bool topmost = !owner || HasTopmostStyle(owner) || (type & MB_TOPMOST);
    HWND hwnd = CreateWindowExA(WS_EX_DLGMODALFRAME | (topmost ? WS_EX_TOPMOST : 0), "#32770", caption,
                                WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, 0, clientWidth, clientHeight, owner, nullptr, nullptr,
                                nullptr);
    if (!hwnd) return nullptr;
    // The class procedure is saved before BoxProc replaces it, and the Box pointer is stored
    // first, so BoxProc finds its Box on the first message it gets.
    box->dialogProc = reinterpret_cast<WNDPROC>(GetWindowLongPtrA(hwnd, GWLP_WNDPROC));
    SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(box));
    SetWindowLongPtrA(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(BoxProc));
    // With no escape answer, Close in the window menu is greyed, and the caption's close box is
    // then drawn greyed too.
    if (!box->buttons->escapeId) EnableMenuItem(GetSystemMenu(hwnd, FALSE), SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);

    // The frame around the client area is the window manager's: measure it on the real window.
    RECT window, client;
    GetWindowRect(hwnd, &window);
    GetClientRect(hwnd, &client);
    // The window was created at the client's size, so the frame's share is the difference: a
    // 178-wide window with a 172-wide client becomes 184 wide.
    const int width = clientWidth + (window.right - window.left) - (client.right - client.left);
    const int height = clientHeight + (window.bottom - window.top) - (client.bottom - client.top);
    // Centred on the screen, without a repaint, as the window is still hidden.
    MoveWindow(hwnd, (screenWidth - width) / 2, (screenHeight - height) / 2, width, height, FALSE);

    // Text shorter than the icon is centred beside it: 13 pixels high next to 32 gives textTop =
    // 11 + 19/2 = 20.
    const int textTop = kMargin + (contentHeight - textSize.cy) / 2;
    bool complete = CreateChild(hwnd, "STATIC", text, SS_LEFT | SS_NOPREFIX | SS_EDITCONTROL,
                                RECT{textLeft, textTop, textLeft + textSize.cx, textTop + textSize.cy}, kMessageBoxTextId);
    // The buttons are centred: with clientWidth 178 and two buttons, x starts at (178-156)/2 = 11.
    int x = (clientWidth - buttonsWidth) / 2;
    for (int i = 0; i < box->buttons->count; ++i) {
        // The first button is the default, the one Enter presses when no button has the focus.
        DWORD style = WS_TABSTOP | (i == 0 ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
        // Once one child fails, && skips creating the rest.
        complete = complete && CreateChild(hwnd, "BUTTON", box->buttons->labels[i], style,
                                           RECT{x, buttonsTop, x + kButtonWidth, buttonsTop + kButtonHeight},
                                           box->buttons->ids[i]);
        x += kButtonWidth + kButtonGap;
    }
    // A box that could not get all its parts could never be answered: fail instead.
    if (!complete) {
        // The class procedure is put back before destruction, so the closing messages do not reach
        // BoxProc.
        SetWindowLongPtrA(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(box->dialogProc));
        DestroyWindow(hwnd);
        return nullptr;
    }
    return hwnd;
}

// The button whose label underlines the character ("&Yes": y or Y); 0 for none.
int MnemonicButton(const ButtonSet& buttons, WPARAM character) {
    // The character is lower-cased before the comparison; codes of 0x80 and above never match.
    const char typed = static_cast<char>(tolower(static_cast<unsigned char>(character)));
    for (int i = 0; i < buttons.count; ++i) {
        const char key = AccessKeyOf(buttons.labels[i]);
        if (key && character < 0x80 && key == typed) return buttons.ids[i];
    }
    return 0;
}

// Enter presses the focused button, else the default one; Escape answers as
// closing does; Tab moves the focus from button to button; a button's underlined
// letter, with or without Alt, presses it.
bool HandleBoxKey(HWND hwnd, Box* box, const MSG& msg) {
    // Only messages aimed at the box or at one of its direct children are taken; all others are
    // dispatched as usual.
    if (msg.hwnd != hwnd && GetParent(msg.hwnd) != hwnd) return false;
    const ButtonSet& buttons = *box->buttons;
    // An underlined letter answers at once; any other character returns false and is dispatched
    // normally.
    if (msg.message == WM_CHAR || msg.message == WM_SYSCHAR) {
        box->answer = MnemonicButton(buttons, msg.wParam);
        return box->answer != 0;
    }
    if (msg.message != WM_KEYDOWN) return false;
    // focused stays -1 when no button has the focus.
    int focused = -1;
    for (int i = 0; i < buttons.count; ++i)
        if (GetFocus() == GetDlgItem(hwnd, buttons.ids[i])) focused = i;
    switch (msg.wParam) {
        case VK_RETURN:
            // Enter answers with the focused button or, when none has the focus, with the first
            // (default) one.
            box->answer = buttons.ids[focused >= 0 ? focused : 0];
            return true;
        case VK_ESCAPE:
            // On a box whose escapeId is 0, Escape is swallowed and the answer stays 0, so the
            // loop goes on.
            box->answer = buttons.escapeId;
            return true;
        case VK_TAB:
            // Tab steps to the next button and wraps round: from the last button to the first, and
            // from no focus (-1) to the first.
            SetFocus(GetDlgItem(hwnd, buttons.ids[(focused + 1) % buttons.count]));
            return true;
    }
    return false;
}

}  // namespace

// Passing nullptr brings back the real box.
void SetMessageBoxObserver(MessageBoxObserver observer) { g_observer = observer; }

}  // namespace layer

using namespace layer;

int WINAPI MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
    // A null owner is allowed; a stale one fails.
    if (owner && !IsWindow(owner)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    const UINT buttonType = type & MB_TYPEMASK;
    // Types past the table's last row, such as MB_CANCELTRYCONTINUE (6), fail.
    if (buttonType >= sizeof(kButtonSets) / sizeof(kButtonSets[0])) {
        SetLastError(ERROR_INVALID_MSGBOX_STYLE);
        return 0;
    }
    if (!text) text = "";
    if (!caption) caption = "Error";
    // The observer sees the checked arguments with the defaults filled in, and its result is
    // returned without any window being made.
    if (g_observer) return g_observer(owner, text, caption, type);

    Box box;
    box.buttons = &kButtonSets[buttonType];
    LPCSTR iconName = SystemIconFor(type);
    box.icon = iconName ? LoadIconA(nullptr, iconName) : nullptr;

    // The box is owned by the owner's top-level window, not by a child window.
    HWND hwnd = CreateBox(ModalOwnerOf(owner), text, caption, type, &box);
    if (!hwnd) return 0;
    // The owner is disabled only once the box exists, so a failed creation leaves it enabled.
    DisabledOwner disabledOwner(owner);
    ShowWindow(hwnd, SW_SHOW);
    // The focus starts on the first button.
    SetFocus(GetDlgItem(hwnd, box.buttons->ids[0]));
    UpdateWindow(hwnd);

    RunModalLoop(hwnd, [&box] { return box.answer != 0; },
                 [hwnd, &box](MSG& msg) { return HandleBoxKey(hwnd, &box, msg); });

    disabledOwner.Restore();
    // The loop also ends when the box is destroyed; there is then nothing left to destroy, and the
    // answer may be 0.
    if (IsWindow(hwnd)) {
        SetWindowLongPtrA(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(box.dialogProc));
        DestroyWindow(hwnd);
    }
    return box.answer;
}
