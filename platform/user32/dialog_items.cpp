// The controls of a dialog by identifier, and dialog units.
#include "platform/ipc/ipc.h"
#include "platform/user32/cross_process.h"
#include "platform/user32/dialog_template.h"
#include "platform/user32/window_ops.h"

using namespace layer;

HWND WINAPI GetDlgItem(HWND dialog, int id) {
    // A dialog in another process is queried there, with a time limit.
    if (IpcIsRemoteWindow(dialog)) return IpcDialogItem(dialog, id, kRemoteSendTimeoutMs);
    Window* w = CheckedWindow(dialog);
    if (!w) return nullptr;
    // Only direct children are searched, and the first one whose ID matches wins.
    for (HWND child : w->children)
        if (Window* c = WindowFromHandle(child); c && static_cast<int>(c->id) == id) return child;
    SetLastError(ERROR_CONTROL_ID_NOT_FOUND);
    return nullptr;
}

int WINAPI GetDlgCtrlID(HWND hwnd) {
    Window* w = CheckedWindow(hwnd);
    // A top-level window has no control ID and answers 0.
    return w && w->parent ? static_cast<int>(w->id) : 0;
}

LRESULT WINAPI SendDlgItemMessageA(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam) {
    HWND control = GetDlgItem(dialog, id);
    return control ? SendMessageA(control, message, wParam, lParam) : 0;
}

BOOL WINAPI SetDlgItemTextA(HWND dialog, int id, LPCSTR text) {
    HWND control = GetDlgItem(dialog, id);
    return control ? SetWindowTextA(control, text) : FALSE;
}

UINT WINAPI GetDlgItemTextA(HWND dialog, int id, LPSTR text, int size) {
    // The buffer is emptied first, so it holds an empty string when there is no such control.
    if (text && size > 0) text[0] = '\0';
    HWND control = GetDlgItem(dialog, id);
    return control ? static_cast<UINT>(GetWindowTextA(control, text, size)) : 0;
}

BOOL WINAPI MapDialogRect(HWND dialog, LPRECT rect) {
    Window* w = CheckedWindow(dialog);
    if (!w || !rect) return FALSE;
    // Only windows created as dialogs are accepted. Example: left 10 and top 8 become 15 and 13
    // pixels.
    if (!w->isDialog) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    rect->left = DialogUnitsToPixelsX(rect->left);
    rect->right = DialogUnitsToPixelsX(rect->right);
    rect->top = DialogUnitsToPixelsY(rect->top);
    rect->bottom = DialogUnitsToPixelsY(rect->bottom);
    return TRUE;
}
