// "BUTTON": push buttons and check boxes. A click is a press and a release
// inside the button (mouse or space bar); it notifies the parent with BN_CLICKED.
#include "platform/user32/controls/button_paint.h"
#include "platform/user32/controls/control_procs.h"
#include "platform/user32/controls/control_support.h"
#include "platform/user32/win_events.h"

namespace layer {
namespace {

// Plain and auto check boxes both keep a check state; any other type reads as unchecked and
// ignores BM_SETCHECK.
bool IsCheckBox(HWND hwnd) {
    LONG type = GetWindowLongA(hwnd, GWL_STYLE) & BS_TYPEMASK;
    return type == BS_CHECKBOX || type == BS_AUTOCHECKBOX;
}

// Only an auto check box flips its own state on a click; a plain one leaves checking to the
// program.
bool IsAutoCheckBox(HWND hwnd) { return (GetWindowLongA(hwnd, GWL_STYLE) & BS_TYPEMASK) == BS_AUTOCHECKBOX; }

// Repaints only on a real change, so moves that stay on one side of the edge do not invalidate
// each time.
void SetPushed(HWND hwnd, ButtonState* state, bool pushed) {
    if (state->pushed == pushed) return;
    state->pushed = pushed;
    InvalidateRect(hwnd, nullptr, TRUE);
}

// The state flips before BN_CLICKED, so a parent reading BM_GETCHECK in its handler sees the new
// state; the mouse, the space bar and BM_CLICK all come here.
void Click(HWND hwnd, ButtonState* state) {
    if (IsAutoCheckBox(hwnd)) {
        state->checked = !state->checked;
        RaiseWinEvent(kEventObjectStateChange, hwnd);
        InvalidateRect(hwnd, nullptr, TRUE);
    }
    NotifyParent(hwnd, BN_CLICKED);
}

// lParam holds client coordinates; a release just outside the button does not click.
bool PointInClient(HWND hwnd, LPARAM lParam) {
    RECT client;
    GetClientRect(hwnd, &client);
    POINT point = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    return PtInRect(&client, point) != FALSE;
}

// Ends a press that the mouse or the space bar began; a release inside clicks.
void EndPress(HWND hwnd, ButtonState* state, bool inside) {
    SetPushed(hwnd, state, false);
    if (inside) Click(hwnd, state);
}

// tracking marks a mouse press that holds the capture, spaceHeld a space-bar press, and pushed
// only how the button is drawn.
LRESULT HandleButtonMessage(HWND hwnd, ButtonState* state, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_PAINT:
            PaintButton(hwnd, state);
            return 0;
        case WM_SETTEXT:
            return SetTextAndRepaint(hwnd, wParam, lParam);
        case WM_ENABLE:
        case WM_SETFOCUS:
            InvalidateRect(hwnd, nullptr, TRUE);
            return 0;
        // Losing focus cancels a space press, but a mouse press still being tracked stays pushed.
        case WM_KILLFOCUS:
            state->spaceHeld = false;
            SetPushed(hwnd, state, state->tracking);
            InvalidateRect(hwnd, nullptr, TRUE);
            return 0;
        case WM_LBUTTONDOWN:
            if (GetFocus() != hwnd) SetFocus(hwnd);
            // The capture makes the release arrive here even when it happens outside the button.
            SetCapture(hwnd);
            state->tracking = true;
            SetPushed(hwnd, state, true);
            return 0;
        case WM_MOUSEMOVE:
            // Dragging out draws the button up and dragging back in draws it pushed again, without
            // clicking.
            if (state->tracking) SetPushed(hwnd, state, PointInClient(hwnd, lParam));
            return 0;
        case WM_LBUTTONUP:
            if (!state->tracking) return 0;
            state->tracking = false;  // before ReleaseCapture, whose WM_CAPTURECHANGED must not cancel
            ReleaseCapture();
            EndPress(hwnd, state, PointInClient(hwnd, lParam));
            return 0;
        // Another window taking the capture ends the press without a click.
        case WM_CAPTURECHANGED:
            if (state->tracking) {
                state->tracking = false;
                SetPushed(hwnd, state, false);
            }
            return 0;
        case WM_KEYDOWN:
            // Ignored while a mouse press is in progress; a key repeat only sets pushed again,
            // which SetPushed treats as no change.
            if (wParam == VK_SPACE && !state->tracking) {
                state->spaceHeld = true;
                SetPushed(hwnd, state, true);
            }
            return 0;
        case WM_KEYUP:
            if (wParam == VK_SPACE && state->spaceHeld) {
                state->spaceHeld = false;
                // A space release has no position, so it always counts as inside and clicks.
                EndPress(hwnd, state, true);
            }
            return 0;
        case WM_GETDLGCODE:
            // Check boxes never claim a default push-button role in a dialog.
            if (IsCheckBox(hwnd)) return DLGC_BUTTON;
            return DLGC_BUTTON | ((GetWindowLongA(hwnd, GWL_STYLE) & BS_TYPEMASK) == BS_DEFPUSHBUTTON
                                      ? DLGC_DEFPUSHBUTTON
                                      : DLGC_UNDEFPUSHBUTTON);
        case BM_CLICK:
            // The program's own request, not input: a disabled button clicks too.
            Click(hwnd, state);
            return 0;
        case BM_GETCHECK:
            return (IsCheckBox(hwnd) && state->checked) ? BST_CHECKED : BST_UNCHECKED;
        case BM_SETCHECK:
            if (IsCheckBox(hwnd) && state->checked != (wParam == BST_CHECKED)) {
                state->checked = wParam == BST_CHECKED;
                RaiseWinEvent(kEventObjectStateChange, hwnd);
                InvalidateRect(hwnd, nullptr, TRUE);
            }
            return 0;
        case BM_GETSTATE:
            // The focus bit is read from GetFocus each time rather than kept in the state.
            return (state->checked ? BST_CHECKED : 0) | (state->pushed ? BST_PUSHED : 0) |
                   (GetFocus() == hwnd ? BST_FOCUS : 0);
        case BM_SETSTATE:
            // Changes only the drawn look; no click follows.
            SetPushed(hwnd, state, wParam != 0);
            return 0;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

}  // namespace

LRESULT CALLBACK ButtonControlProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return DispatchControlMessage<ButtonState>(hwnd, message, wParam, lParam, HandleButtonMessage);
}

}  // namespace layer
