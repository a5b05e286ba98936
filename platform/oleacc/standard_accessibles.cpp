// Roles, names and states by the rules Windows applies to its standard controls:
// the class and style say the role, the window text the name, the window's
// flags and the control's own answers the states.
#include "platform/oleacc/standard_accessibles.h"

#include "platform/oleacc/window_text.h"
#include "platform/user32/message_box.h"
#include "platform/user32/prefixed_text.h"
#include "platform/user32/window_internal.h"

#include <cstring>

namespace layer {
namespace {


bool ClassIs(HWND hwnd, const char* name) {
    char buffer[64];
    return GetClassNameA(hwnd, buffer, sizeof buffer) > 0 && strcasecmp(buffer, name) == 0;
}

LONG Style(HWND hwnd) { return GetWindowLongA(hwnd, GWL_STYLE); }

bool IsMessageBox(HWND hwnd) {
    if (!ClassIs(hwnd, "#32770")) return false;
    HWND text = GetDlgItem(hwnd, kMessageBoxTextId);
    return text && ClassIs(text, "Static");
}

AccessibleRole ButtonRole(LONG style) {
    switch (style & BS_TYPEMASK) {
        case BS_CHECKBOX:
        case BS_AUTOCHECKBOX:
        case BS_3STATE:
        case BS_AUTO3STATE:
            return AccessibleRole::CheckBox;
        case BS_RADIOBUTTON:
        case BS_AUTORADIOBUTTON:
            return AccessibleRole::RadioButton;
        case BS_GROUPBOX:
            return AccessibleRole::Panel;
    }
    return AccessibleRole::PushButton;
}

AccessibleRole StaticRole(LONG style) {
    const LONG type = style & SS_TYPEMASK;
    if (type == SS_ICON || type == SS_BITMAP || type == SS_ENHMETAFILE) return AccessibleRole::Image;
    if (type == SS_ETCHEDHORZ || type == SS_ETCHEDVERT) return AccessibleRole::Separator;
    if ((type >= SS_BLACKRECT && type <= SS_WHITEFRAME) || type == SS_ETCHEDFRAME) return AccessibleRole::Filler;
    return AccessibleRole::Label;
}

AccessibleRole TopLevelRole(HWND hwnd) {
    if (IsMessageBox(hwnd)) return AccessibleRole::Alert;
    const Window* w = WindowFromHandle(hwnd);
    const bool dialog = ClassIs(hwnd, "#32770") || (w && w->isDialog) ||
                        (GetWindowLongA(hwnd, GWL_EXSTYLE) & WS_EX_DLGMODALFRAME);
    return dialog ? AccessibleRole::Dialog : AccessibleRole::Frame;
}

bool IsFocusableRole(AccessibleRole role) {
    switch (role) {
        case AccessibleRole::PushButton:
        case AccessibleRole::CheckBox:
        case AccessibleRole::RadioButton:
        case AccessibleRole::Entry:
        case AccessibleRole::Dialog:
        case AccessibleRole::Alert:
        case AccessibleRole::Frame:
            return true;
        default:
            return false;
    }
}

// The label of an edit box: the nearest shown window before it in the tab order,
// when that is a static text (Windows' rule for controls without a text of their own).
std::string LabelBefore(HWND hwnd) {
    for (HWND before = GetWindow(hwnd, GW_HWNDPREV); before; before = GetWindow(before, GW_HWNDPREV)) {
        if (!(Style(before) & WS_VISIBLE)) continue;
        if (!ClassIs(before, "Static") || StaticRole(Style(before)) != AccessibleRole::Label) return std::string();
        return (Style(before) & SS_NOPREFIX) ? WindowTextOf(before) : ReadPrefixes(WindowTextOf(before)).shown;
    }
    return std::string();
}

}  // namespace

bool IsEditBox(HWND hwnd) { return ClassIs(hwnd, "Edit"); }

AccessibleRole RoleOf(HWND hwnd) {
    if (!(Style(hwnd) & WS_CHILD)) return TopLevelRole(hwnd);
    if (ClassIs(hwnd, "Button")) return ButtonRole(Style(hwnd));
    if (IsEditBox(hwnd)) return AccessibleRole::Entry;
    if (ClassIs(hwnd, "Static")) return StaticRole(Style(hwnd));
    return AccessibleRole::Panel;
}

const char* RoleName(AccessibleRole role) {
    switch (role) {
        case AccessibleRole::Alert: return "alert";
        case AccessibleRole::CheckBox: return "check box";
        case AccessibleRole::Dialog: return "dialog";
        case AccessibleRole::Filler: return "filler";
        case AccessibleRole::Frame: return "frame";
        case AccessibleRole::Image: return "image";
        case AccessibleRole::Label: return "label";
        case AccessibleRole::Panel: return "panel";
        case AccessibleRole::PushButton: return "push button";
        case AccessibleRole::RadioButton: return "radio button";
        case AccessibleRole::Separator: return "separator";
        case AccessibleRole::Application: return "application";
        case AccessibleRole::Entry: return "entry";
    }
    return "unknown";
}

std::string NameOf(HWND hwnd) {
    const AccessibleRole role = RoleOf(hwnd);
    switch (role) {
        case AccessibleRole::Entry: return LabelBefore(hwnd);
        // Captions and separators carry no prefixes.
        case AccessibleRole::Dialog:
        case AccessibleRole::Alert:
        case AccessibleRole::Frame: return WindowTextOf(hwnd);
        case AccessibleRole::Label:
            if (Style(hwnd) & SS_NOPREFIX) return WindowTextOf(hwnd);
            return ReadPrefixes(WindowTextOf(hwnd)).shown;
        default: return ReadPrefixes(WindowTextOf(hwnd)).shown;
    }
}

bool HasClickAction(HWND hwnd) {
    const AccessibleRole role = RoleOf(hwnd);
    return role == AccessibleRole::PushButton || role == AccessibleRole::CheckBox ||
           role == AccessibleRole::RadioButton;
}

StateSet StatesOf(HWND hwnd) {
    const AccessibleRole role = RoleOf(hwnd);
    const LONG style = Style(hwnd);
    StateSet states = 0;
    if (IsWindowEnabled(hwnd)) states |= StateBit(kStateEnabled) | StateBit(kStateSensitive);
    if (style & WS_VISIBLE) states |= StateBit(kStateVisible);
    if (IsWindowVisible(hwnd)) states |= StateBit(kStateShowing);
    if (IsFocusableRole(role)) states |= StateBit(kStateFocusable);
    if (GetFocus() == hwnd) states |= StateBit(kStateFocused);
    if (role == AccessibleRole::CheckBox || role == AccessibleRole::RadioButton) {
        states |= StateBit(kStateCheckable);
        if (SendMessageA(hwnd, BM_GETCHECK, 0, 0) == BST_CHECKED) states |= StateBit(kStateChecked);
    }
    if (role == AccessibleRole::PushButton && (style & BS_TYPEMASK) == BS_DEFPUSHBUTTON)
        states |= StateBit(kStateIsDefault);
    if (role == AccessibleRole::Entry) {
        states |= StateBit(kStateSingleLine) | StateBit(kStateSelectableText);
        if (!(style & ES_READONLY)) states |= StateBit(kStateEditable);
    }
    if (role == AccessibleRole::Dialog || role == AccessibleRole::Alert || role == AccessibleRole::Frame) {
        if (GetActiveWindow() == hwnd) states |= StateBit(kStateActive);
        if (role == AccessibleRole::Alert) states |= StateBit(kStateModal);
    }
    return states;
}

}  // namespace layer
