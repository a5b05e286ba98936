// DefDlgProcA, the procedure of the dialog class, and IsDialogMessageA's keyboard handling.
#include "platform/user32/input.h"
#include "platform/user32/window_ops.h"

#include <cstring>

namespace layer {
namespace {

// Reads the procedure pointer that CreateFromTemplate stores in the extra bytes at DWLP_DLGPROC.
// It gives null when the extra bytes are too short to hold it, and DefDlgProcA then handles every
// message itself.
DLGPROC DialogProcOf(Window* w) {
    DLGPROC proc = nullptr;
    if (w->extra.size() >= DWLP_DLGPROC + sizeof(DLGPROC)) std::memcpy(&proc, w->extra.data() + DWLP_DLGPROC, sizeof proc);
    return proc;
}

// Messages whose answer is the dialog procedure's return value rather than DWLP_MSGRESULT.
bool AnswersDirectly(UINT message) {
    // WM_INITDIALOG and the WM_CTLCOLOR* range answer with the procedure's own return value, such
    // as a brush handle.
    return message == WM_INITDIALOG || (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC);
}

// The next (or previous) visible, enabled control with WS_TABSTOP after from, wrapping around.
HWND NextTabStop(Window* dialog, HWND from, bool backwards) {
    const auto& children = dialog->children;
    size_t count = children.size();
    // start stays at count when from lies inside no child. The walk then begins at the first child
    // (or the last, going backwards). Example: with 3 children and from inside child 1, forward
    // visits 2, 0, 1 and backward visits 0, 2, 1. So from's own control is tried last and is
    // returned if it is the only tab stop.
    size_t start = count;
    for (size_t i = 0; i < count; ++i)
        if (IsSelfOrAncestor(children[i], from)) start = i;
    for (size_t step = 1; step <= count; ++step) {
        size_t i = start == count ? (backwards ? count - step : step - 1)
                                  : (backwards ? (start + count - step) % count : (start + step) % count);
        Window* c = WindowFromHandle(children[i]);
        if (c && (c->style & WS_TABSTOP) && (c->style & WS_VISIBLE) && !(c->style & WS_DISABLED)) return c->hwnd;
    }
    return nullptr;
}

}  // namespace
}  // namespace layer

using namespace layer;

LRESULT WINAPI DefDlgProcA(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* w = WindowFromHandle(dialog);
    if (!w) return DefWindowProcA(dialog, message, wParam, lParam);
    if (DLGPROC proc = DialogProcOf(w)) {
        // The stored result is cleared first, so a procedure that handles a message without
        // setting it answers 0 rather than an earlier message's result.
        if (w->extra.size() >= sizeof(LRESULT)) SetWindowLongPtrA(dialog, DWLP_MSGRESULT, 0);
        INT_PTR handled = proc(dialog, message, wParam, lParam);
        if (handled) {
            if (AnswersDirectly(message)) return handled;
            // The procedure may have destroyed the dialog, so the handle is looked up again before
            // the result is read.
            return WindowFromHandle(dialog) ? GetWindowLongPtrA(dialog, DWLP_MSGRESULT) : 0;
        }
        // w is fetched again because the procedure may have destroyed the window, which would
        // leave the old pointer dangling.
        if (!(w = WindowFromHandle(dialog))) return 0;
    }
    switch (message) {
    case WM_INITDIALOG:
        // Answering 0 means CreateFromTemplate sets no default focus for a dialog whose procedure
        // does not handle WM_INITDIALOG.
        return 0;
    case WM_SETFONT:
        w->font = reinterpret_cast<HFONT>(wParam);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(w->font);
    case WM_CLOSE:
        // Closing is posted as a Cancel click, so the dialog procedure decides whether to end.
        // lParam is null when there is no IDCANCEL control.
        PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDCANCEL)));
        return 0;
    default:
        return DefWindowProcA(dialog, message, wParam, lParam);
    }
}

BOOL WINAPI IsDialogMessageA(HWND dialog, LPMSG msg) {
    Window* w = WindowFromHandle(dialog);
    // Messages for windows outside the dialog are left to the caller.
    if (!w || !msg || !msg->hwnd || !IsSelfOrAncestor(dialog, msg->hwnd)) return FALSE;
    if (msg->message == WM_KEYDOWN) {
        switch (msg->wParam) {
        case VK_TAB:
            // A negative GetKeyState means Shift is held, which reverses the order. Tab is
            // consumed even when no tab stop is found.
            if (HWND next = NextTabStop(w, GetFocus(), GetKeyState(VK_SHIFT) < 0)) SetFocus(next);
            return TRUE;
        case VK_RETURN:
            SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                         reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDOK)));
            return TRUE;
        case VK_ESCAPE:
            SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                         reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDCANCEL)));
            return TRUE;
        default:
            break;
        }
    }
    // Every other message for the dialog or its controls is translated and dispatched here and
    // reported as handled, so DialogBoxParamA's loop never dispatches it a second time.
    TranslateMessage(msg);
    DispatchMessageA(msg);
    return TRUE;
}
