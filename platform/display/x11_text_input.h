// Typed text as the desktop's locale and input method give it, handed to the program
// as an ANSI window gets it on Windows: one byte per character, the best fit where the
// code page has no such character.
#pragma once

#include "platform/display/x11_input_queue.h"

#include <X11/Xlib.h>

#include <string_view>

namespace layer {

// Sets the character type locale from the environment, or C.UTF-8 where X cannot use
// that one, and opens the input method; nullptr when there is none (keys then give the
// characters of their keysyms).
XIM OpenInputMethod(Display* display);
// A context for a window's typing, or nullptr without an input method.
XIC CreateInputContext(XIM method, Window window);

// The Unicode character a keysym stands for, or 0.
char32_t UnicodeFromKeysym(unsigned long keysym);
// Queues one Char event per character of UTF-8 text (Delete's 0x7F excepted).
void QueueTypedText(std::string_view utf8, SurfaceId surface, X11InputQueue* out);

}  // namespace layer
