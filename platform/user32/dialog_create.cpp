// Dialogs from templates: CreateDialogParamA, CreateDialogIndirectParamA,
// DialogBoxParamA and EndDialog.
#include "platform/gdi32/gdi_internal.h"
#include "platform/user32/dialog_template.h"
#include "platform/user32/window_class_registry.h"
#include "platform/user32/window_geometry.h"
#include "platform/user32/window_ops.h"

#include <cstring>
#include <strings.h>

namespace layer {
namespace {

// A template given by pointer has no stated size; its reader stops at the template's own end.
constexpr size_t kUnboundedTemplate = 1u << 20;

// Example: an item at x 10 with cx 14 maps to left 15 and width 21, since each is multiplied by
// 6/4 and rounded half away from zero.
RECT ItemRect(const DialogItem& item) {
    int x = DialogUnitsToPixelsX(item.x), y = DialogUnitsToPixelsY(item.y);
    return RECT{x, y, x + DialogUnitsToPixelsX(item.cx), y + DialogUnitsToPixelsY(item.cy)};
}

// Controls are created in template order, with the item ID passed as the menu handle. The first
// failure returns false, and the caller then destroys the dialog. The font is set with FALSE, so
// no redraw is requested.
bool CreateItems(HWND dialog, HINSTANCE instance, const DialogTemplate& t, HFONT font) {
    for (const DialogItem& item : t.items) {
        RECT r = ItemRect(item);
        DWORD style = item.style | WS_CHILD;
        DWORD exStyle = item.exStyle;
        // Controls of a dialog get the three-dimensional border in place of the flat one.
        if ((style & WS_BORDER) && strcasecmp(item.className.c_str(), "EDIT") == 0) {
            // Only EDIT controls trade WS_BORDER for WS_EX_CLIENTEDGE.
            style &= ~WS_BORDER;
            exStyle |= WS_EX_CLIENTEDGE;
        }
        HWND control = CreateWindowExA(exStyle, item.className.c_str(), item.title.c_str(), style, r.left, r.top,
                                       r.right - r.left, r.bottom - r.top, dialog,
                                       reinterpret_cast<HMENU>(static_cast<uintptr_t>(item.id)), instance,
                                       const_cast<BYTE*>(item.creationData));
        if (!control) return false;
        if (font) SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    }
    return true;
}

// Returns the first child in z-order that is visible, enabled and a tab stop, or null if there is
// none.
HWND FirstTabStop(HWND dialog) {
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        LONG style = GetWindowLongA(child, GWL_STYLE);
        if ((style & WS_TABSTOP) && (style & WS_VISIBLE) && !(style & WS_DISABLED)) return child;
    }
    return nullptr;
}

HWND CreateFromTemplate(HINSTANCE instance, const DialogTemplate& t, HWND owner, DLGPROC proc, LPARAM init) {
    DWORD style = t.style;
    DWORD exStyle = t.exStyle | ((style & DS_MODALFRAME) ? WS_EX_DLGMODALFRAME : 0);
    // An empty class name means the default dialog class. A class that is not registered fails
    // with ERROR_CANNOT_FIND_WND_CLASS.
    const char* className = t.className.empty() ? kDialogClassName : t.className.c_str();
    if (!FindWindowClass(className)) {
        SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
        return nullptr;
    }
    // Overlapped windows get a caption whether the template asks or not.
    DWORD frameStyle = (style & (WS_CHILD | WS_POPUP)) ? style : style | WS_CAPTION;
    // The template gives the client size, so the frame insets are added on top. Example: cx 100
    // gives a 150-pixel client area plus the left and right insets.
    RECT insets = NonClientInsets(frameStyle, exStyle);
    int width = DialogUnitsToPixelsX(t.cx) + insets.left + insets.right;
    int height = DialogUnitsToPixelsY(t.cy) + insets.top + insets.bottom;
    POINT origin = {DialogUnitsToPixelsX(t.x), DialogUnitsToPixelsY(t.y)};
    // A non-child dialog's template position is relative to its owner's client origin on the
    // screen. A child keeps coordinates relative to its parent.
    if (Window* o = WindowFromHandle(owner); o && !(style & WS_CHILD)) {
        POINT ownerOrigin = ClientOriginOnScreen(o);
        origin.x += ownerOrigin.x;
        origin.y += ownerOrigin.y;
    }
    // DS_CENTER overrides that position and centres the whole window on the screen, ignoring the
    // owner.
    if (style & DS_CENTER) {
        origin.x = (GetSystemMetrics(SM_CXSCREEN) - width) / 2;
        origin.y = (GetSystemMetrics(SM_CYSCREEN) - height) / 2;
    }
    // The window is created hidden, so the controls and WM_INITDIALOG come before it is shown.
    // init also reaches WM_CREATE through the creation parameter.
    HWND dialog = CreateWindowExA(exStyle, className, t.title.c_str(), style & ~WS_VISIBLE, origin.x, origin.y,
                                  width, height, owner, nullptr, instance, reinterpret_cast<LPVOID>(init));
    Window* w = WindowFromHandle(dialog);
    if (!w) return nullptr;
    w->isDialog = true;
    // The procedure is stored where DialogProcOf reads it. If the extra bytes are too short, no
    // procedure is stored.
    if (w->extra.size() >= DWLP_DLGPROC + sizeof(DLGPROC))
        std::memcpy(w->extra.data() + DWLP_DLGPROC, &proc, sizeof proc);
    // With DS_SETFONT the dialog font from DialogFont() is used; the template's face and point
    // size are not consulted here.
    HFONT font = (style & DS_SETFONT) ? DialogFont() : nullptr;
    if (font) SendMessageA(dialog, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    if (!CreateItems(dialog, instance, t, font)) {
        DestroyWindow(dialog);
        return nullptr;
    }
    // The candidate focus window is passed as wParam. A nonzero answer asks for the default focus,
    // provided the procedure has not destroyed the dialog.
    HWND focus = FirstTabStop(dialog);
    if (SendMessageA(dialog, WM_INITDIALOG, reinterpret_cast<WPARAM>(focus), init) && IsWindow(dialog)) {
        // The tab stop is searched again because the procedure may have changed the controls.
        if (HWND first = FirstTabStop(dialog)) {
            SetFocus(first);
            // The dialog manager selects an edit's whole text when it gives it the focus.
            if (SendMessageA(first, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL) SendMessageA(first, EM_SETSEL, 0, -1);
        }
    }
    // A dialog destroyed during initialisation gives null.
    if (!IsWindow(dialog)) return nullptr;
    // The dialog is shown only when the template asks for WS_VISIBLE. DialogBoxParamA shows it
    // regardless.
    if (style & WS_VISIBLE) {
        ShowWindow(dialog, SW_SHOWNORMAL);
        UpdateWindow(dialog);
    }
    return dialog;
}

// The resource's own size bounds the parse. A missing resource keeps FindResourceA's error; bad
// data sets ERROR_RESOURCE_DATA_NOT_FOUND.
bool LoadTemplate(HINSTANCE instance, LPCSTR name, DialogTemplate* t) {
    HRSRC resource = FindResourceA(instance, name, RT_DIALOG);
    if (!resource) return false;
    HGLOBAL loaded = LoadResource(instance, resource);
    const void* bytes = loaded ? LockResource(loaded) : nullptr;
    if (!bytes || !ParseDialogTemplate(bytes, SizeofResource(instance, resource), t)) {
        SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
        return false;
    }
    return true;
}

}  // namespace
}  // namespace layer

using namespace layer;

HWND WINAPI CreateDialogIndirectParamA(HINSTANCE instance, LPCDLGTEMPLATEA dialogTemplate, HWND owner,
                                       DLGPROC proc, LPARAM init) {
    DialogTemplate t;
    // A template passed by pointer has no stated size, so 1 MiB (1<<20 bytes) serves as the bound.
    if (!ParseDialogTemplate(dialogTemplate, kUnboundedTemplate, &t)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return CreateFromTemplate(instance, t, owner, proc, init);
}

HWND WINAPI CreateDialogParamA(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC proc, LPARAM init) {
    DialogTemplate t;
    if (!LoadTemplate(instance, templateName, &t)) return nullptr;
    return CreateFromTemplate(instance, t, owner, proc, init);
}

INT_PTR WINAPI DialogBoxParamA(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC proc, LPARAM init) {
    DialogTemplate t;
    if (!LoadTemplate(instance, templateName, &t)) return -1;
    Window* ownerWindow = WindowFromHandle(owner);
    // The dialog is owned by, and disables, the owner's top-level window rather than the owner
    // itself.
    HWND ownerTop = ownerWindow ? TopLevelAncestor(ownerWindow)->hwnd : nullptr;
    // This is true only when the owner was enabled, so an owner that was already disabled stays
    // disabled afterwards.
    bool disabledOwner = ownerTop && IsWindowEnabled(ownerTop);
    if (disabledOwner) EnableWindow(ownerTop, FALSE);
    HWND dialog = CreateFromTemplate(instance, t, ownerTop, proc, init);
    INT_PTR result = -1;
    if (dialog) {
        ShowWindow(dialog, SW_SHOWNORMAL);
        MSG msg;
        // The loop runs until EndDialog marks the dialog or the window disappears.
        for (Window* w; (w = WindowFromHandle(dialog)) && !w->dialogEnded;) {
            BOOL got = GetMessageA(&msg, nullptr, 0, 0);
            if (got <= 0) {
                // A GetMessageA result of -1 just stops the loop.
                if (got == 0) PostQuitMessage(static_cast<int>(msg.wParam));  // the outer loop must see it too
                break;
            }
            if (!IsDialogMessageA(dialog, &msg)) {
                TranslateMessage(&msg);
                DispatchMessageA(&msg);
            }
        }
        // The result is the EndDialog value, or 0 if the loop stopped for another reason. It stays
        // -1 if the dialog was never created or is already gone.
        if (Window* w = WindowFromHandle(dialog)) result = w->dialogEnded ? w->dialogResult : 0;
    }
    // The owner is enabled before the dialog goes, so that it becomes the active window again.
    if (disabledOwner) EnableWindow(ownerTop, TRUE);
    // Destruction waits until after the loop, so EndDialog inside a handler never destroys the
    // window under the running procedure.
    if (dialog) DestroyWindow(dialog);
    return result;
}

BOOL WINAPI EndDialog(HWND dialog, INT_PTR result) {
    // Only marks the dialog as ended. DialogBoxParamA sees the mark after the current message and
    // destroys the window; a modeless dialog stays alive.
    Window* w = CheckedWindow(dialog);
    if (!w) return FALSE;
    w->dialogEnded = true;
    w->dialogResult = result;
    return TRUE;
}
