/*
 * Registers the built-in window classes, each with kControlExtraBytes of window extra bytes; only
 * the edit class has CS_DBLCLKS, so only it is sent double-click messages, and "#32768" is the
 * class of popup menu windows.
 */
#include "platform/user32/controls/control_classes.h"

#include "platform/user32/controls/control_procs.h"
#include "platform/user32/controls/control_support.h"
#include "platform/user32/menus/menu_window.h"

namespace layer {

void RegisterControlClasses() {
    struct ClassEntry {
        const char* name;
        WNDPROC proc;
        UINT style;
    };
    static const ClassEntry kClasses[] = {
        {"STATIC", StaticControlProc, 0},
        {"EDIT", EditControlProc, CS_DBLCLKS},
        {"BUTTON", ButtonControlProc, 0},
        {"#32768", MenuWindowProc, 0},
    };
    for (const ClassEntry& entry : kClasses) {
        WNDCLASSA wc{};
        wc.style = entry.style;
        wc.lpfnWndProc = entry.proc;
        wc.cbWndExtra = kControlExtraBytes;
        wc.lpszClassName = entry.name;
        RegisterClassA(&wc);
    }
}

}  // namespace layer
