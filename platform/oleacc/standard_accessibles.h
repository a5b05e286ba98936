// How the standard windows and controls appear to a screen reader: the role,
// name and states Windows' accessibility gives them, in AT-SPI2's terms.
#pragma once

#include "platform/win32.h"

#include <cstdint>
#include <string>

namespace layer {

// AT-SPI2 role numbers.
enum class AccessibleRole : uint32_t {
    Alert = 2,
    CheckBox = 7,
    Dialog = 16,
    Filler = 20,
    Frame = 23,
    Image = 27,
    Label = 29,
    Panel = 39,
    PushButton = 43,
    RadioButton = 44,
    Separator = 50,
    Application = 75,
    Entry = 79,
};

// AT-SPI2 state numbers: bit positions in a 64-bit set.
enum AccessibleState : unsigned {
    kStateActive = 1,
    kStateChecked = 4,
    kStateEditable = 7,
    kStateEnabled = 8,
    kStateFocusable = 11,
    kStateFocused = 12,
    kStateModal = 16,
    kStateSensitive = 24,
    kStateShowing = 25,
    kStateSingleLine = 26,
    kStateVisible = 30,
    kStateSelectableText = 38,
    kStateIsDefault = 39,
    kStateCheckable = 41,
};
using StateSet = uint64_t;
constexpr StateSet StateBit(AccessibleState s) { return StateSet{1} << s; }

AccessibleRole RoleOf(HWND hwnd);
const char* RoleName(AccessibleRole role);
// The window text without its & prefixes; an edit box is named by the static text before it.
std::string NameOf(HWND hwnd);
StateSet StatesOf(HWND hwnd);

// Buttons and check boxes have a "click" action.
bool HasClickAction(HWND hwnd);
bool IsEditBox(HWND hwnd);

}  // namespace layer
