/*
 * Runs the modal loop that message boxes and dialogs share, and disables the owner's top-level
 * window while they are up; the loop ends on an answer, on the modal window's destruction, or on
 * WM_QUIT.
 */
#include "platform/user32/modal_loop.h"

#include "platform/user32/window_ops.h"

namespace layer {

HWND ModalOwnerOf(HWND owner) {
    Window* w = WindowFromHandle(owner);
    return w ? TopLevelAncestor(w)->hwnd : nullptr;
}

DisabledOwner::DisabledOwner(HWND owner) : topLevel_(ModalOwnerOf(owner)) {
    disabled_ = topLevel_ && IsWindowEnabled(topLevel_);
    if (disabled_) EnableWindow(topLevel_, FALSE);
}

void DisabledOwner::Restore() {
    if (disabled_ && IsWindow(topLevel_)) EnableWindow(topLevel_, TRUE);
    disabled_ = false;
}

void RunModalLoop(HWND modal, const std::function<bool()>& answered, const std::function<bool(MSG&)>& takeKey) {
    while (!answered() && IsWindow(modal)) {
        MSG msg;
        BOOL got = GetMessageA(&msg, nullptr, 0, 0);
        // GetMessageA gives 0 for WM_QUIT, which is posted again so the outer loop ends too, and
        // -1 on error.
        if (got <= 0) {
            if (got == 0) PostQuitMessage(static_cast<int>(msg.wParam));
            return;
        }
        if (takeKey(msg)) continue;
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

void WakeModalLoop(HWND modal) { PostMessageA(modal, WM_NULL, 0, 0); }

}  // namespace layer
