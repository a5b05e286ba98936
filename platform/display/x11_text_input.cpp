#include "platform/display/x11_text_input.h"

#include "platform/common/ansi_text.h"

#include <X11/Xlocale.h>
#include <X11/keysym.h>

#include <clocale>

namespace layer {

XIM OpenInputMethod(Display* display) {
    // Only the character type: numbers and messages keep the C locale the layer formats with.
    if (!setlocale(LC_CTYPE, "") || !XSupportsLocale()) setlocale(LC_CTYPE, "C.UTF-8");
    if (!XSupportsLocale()) return nullptr;
    XSetLocaleModifiers("");
    XIM method = XOpenIM(display, nullptr, nullptr, nullptr);
    if (!method) {
        // The configured input method is not running: the built-in one still composes.
        XSetLocaleModifiers("@im=none");
        method = XOpenIM(display, nullptr, nullptr, nullptr);
    }
    return method;
}

XIC CreateInputContext(XIM method, Window window) {
    if (!method) return nullptr;
    return XCreateIC(method, XNInputStyle, XIMPreeditNothing | XIMStatusNothing, XNClientWindow, window,
                     XNFocusWindow, window, nullptr);
}

char32_t UnicodeFromKeysym(unsigned long keysym) {
    if ((keysym >= 0x20 && keysym <= 0x7E) || (keysym >= 0xA0 && keysym <= 0xFF)) return char32_t(keysym);
    if (keysym >= 0x1000100 && keysym <= 0x110FFFF) return char32_t(keysym - 0x1000000);
    if (keysym == XK_EuroSign) return U'\u20AC';
    return 0;
}

void QueueTypedText(std::string_view utf8, SurfaceId surface, X11InputQueue* out) {
    for (char c : AnsiFromUtf8(utf8)) {
        if (c == 0x7F) continue;  // Windows gives no character for Delete
        InputEvent event{InputKind::Char};
        event.surface = surface;
        event.key = static_cast<unsigned char>(c);
        out->Push(event);
    }
}

}  // namespace layer
