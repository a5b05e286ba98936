/*
 * Maps X keysyms to Windows virtual-key codes: letters, digits and F1 to F12 by arithmetic on
 * their ranges, other keys through a table searched in order, and 0 for any key without a code.
 */
#include "platform/display/x11_keys.h"

#include "platform/win32.h"

#include <X11/keysym.h>

namespace layer {

namespace {

struct KeyPair {
    unsigned long keysym;
    unsigned virtualKey;
};

// Left and right modifiers, keypad keys and ISO_Left_Tab (Shift+Tab) share the code of their main
// key, so several keysyms give one virtual key.
constexpr KeyPair kNamedKeys[] = {
    {XK_BackSpace, VK_BACK},   {XK_Tab, VK_TAB},         {XK_ISO_Left_Tab, VK_TAB},  {XK_Return, VK_RETURN},
    {XK_KP_Enter, VK_RETURN},  {XK_Shift_L, VK_SHIFT},   {XK_Shift_R, VK_SHIFT},     {XK_Control_L, VK_CONTROL},
    {XK_Control_R, VK_CONTROL}, {XK_Alt_L, VK_MENU},      {XK_Alt_R, VK_MENU},        {XK_Pause, VK_PAUSE},
    {XK_Caps_Lock, VK_CAPITAL}, {XK_Escape, VK_ESCAPE},   {XK_space, VK_SPACE},       {XK_Prior, VK_PRIOR},
    {XK_Next, VK_NEXT},        {XK_End, VK_END},         {XK_Home, VK_HOME},         {XK_Left, VK_LEFT},
    {XK_Up, VK_UP},            {XK_Right, VK_RIGHT},     {XK_Down, VK_DOWN},         {XK_Insert, VK_INSERT},
    {XK_Delete, VK_DELETE},    {XK_KP_Delete, VK_DELETE}, {XK_KP_Home, VK_HOME},     {XK_KP_End, VK_END},
    {XK_KP_Left, VK_LEFT},     {XK_KP_Up, VK_UP},        {XK_KP_Right, VK_RIGHT},    {XK_KP_Down, VK_DOWN},
};

}  // namespace

unsigned VirtualKeyFromKeysym(unsigned long keysym) {
    // Letter and digit keys share their virtual-key codes with the upper-case ASCII characters.
    if (keysym >= XK_a && keysym <= XK_z) return static_cast<unsigned>(keysym - XK_a + 'A');
    if (keysym >= XK_A && keysym <= XK_Z) return static_cast<unsigned>(keysym);
    if (keysym >= XK_0 && keysym <= XK_9) return static_cast<unsigned>(keysym);
    // F1 to F12 are consecutive keysyms: XK_F5 - XK_F1 is 4, giving VK_F1 + 4, which is VK_F5.
    if (keysym >= XK_F1 && keysym <= XK_F12) return static_cast<unsigned>(VK_F1 + (keysym - XK_F1));
    for (const KeyPair& pair : kNamedKeys) {
        if (pair.keysym == keysym) return pair.virtualKey;
    }
    // With 0, QueueKey pushes no KeyDown or KeyUp, only any typed text.
    return 0;
}

}  // namespace layer
