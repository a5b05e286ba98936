// Text between the layer and the X desktop: typed characters as an ANSI window gets them,
// and titles in UTF-8. The title case needs an X server (run under xvfb-run); skipped without.
#include "platform/common/profile.h"
#include "platform/display/display_backend.h"

// GoogleTest before Xlib, whose macros (None, Bool) would break its headers.
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>

#include "platform/display/x11_text_input.h"

#include "unit/display/x11_peer.h"

#include <string>

namespace {

std::string Typed(std::string_view utf8) {
    layer::X11InputQueue queue;
    layer::QueueTypedText(utf8, 7, &queue);
    std::string bytes;
    for (layer::InputEvent e; queue.Take(&e);) {
        EXPECT_EQ(e.kind, layer::InputKind::Char);
        EXPECT_EQ(e.surface, 7u);
        bytes += char(e.key);
    }
    return bytes;
}

TEST(X11TypedText, CharactersReachTheWindowAsWindowsGivesAnAnsiWindowThem) {
    const struct {
        const char* utf8;
        const char* ansi;
    } cases[] = {
        {"a", "a"},
        {"\x03", "\x03"},                  // Ctrl+C
        {"\xC3\x9C", "\xDC"},              // Ü
        {"\xE2\x82\xAC", "\x80"},          // €
        {"\xC5\x81", "L"},                 // Ł: best fit
        {"\xE2\x84\xA2", "\x99"},          // ™
        {"\xE4\xB8\xAD", "?"},             // a character with no fit is not dropped
        {"\xFF", "?"},                     // nor is a byte that is not UTF-8
        {"\x7F", ""},                      // Delete gives no character, as on Windows
        {"\xC3\xA9\xC3\xB1", "\xE9\xF1"},  // a composed pair: one event each
    };
    for (const auto& c : cases) EXPECT_EQ(Typed(c.utf8), c.ansi) << c.utf8;
}

TEST(X11TypedText, KeysymsWithoutAnInputMethodGiveTheirCharacters) {
    const struct {
        unsigned long keysym;
        char32_t character;
    } cases[] = {
        {XK_a, U'a'},   {XK_Udiaeresis, U'\u00DC'}, {XK_EuroSign, U'\u20AC'},
        {0x1000141, U'\u0141'} /* Ł */, {XK_Left, 0}, {XK_Shift_L, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(layer::UnicodeFromKeysym(c.keysym), c.character) << c.keysym;
}

std::string Property(Display* peer, Window window, const char* name, Atom* type) {
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    std::string value;
    if (XGetWindowProperty(peer, window, XInternAtom(peer, name, False), 0, 1024, False, AnyPropertyType, type,
                           &format, &count, &after, &data) == Success && data) {
        value.assign(reinterpret_cast<char*>(data), count);
        XFree(data);
    }
    return value;
}

TEST(X11Titles, TitlesReachTheDesktopInUtf8AndWmNameHoldsWhatLatin1Can) {
    Display* peer = XOpenDisplay(nullptr);
    if (!peer) GTEST_SKIP() << "no X server";
    const layer::Profile saved = layer::CurrentProfile();
    layer::Profile profile = saved;
    profile.display = "x11";
    layer::SetProfile(profile);
    layer::DisplayClose();
    layer::DisplayOpen();
    layer::SurfaceBackend* surfaces = layer::DisplaySurfaces();
    ASSERT_NE(surfaces, nullptr);
    layer::SurfaceLook look;
    look.title = "T\x99 \x96 \x80 \xC9";  // ™ – € É in the ANSI code page
    look.className = "TitleClass";
    surfaces->CreateSurface(1, look);
    surfaces->PlaceSurface(1, RECT{0, 0, 20, 20}, layer::PixelStore::Make(20, 20, 0));
    surfaces->ShowSurface(1, true, true);
    const Window window = x11_peer::Mapped(peer, "T? ? ? \xC9");
    ASSERT_NE(window, 0u) << "WM_NAME is Latin-1, '?' where it cannot hold a character";
    Atom type = 0;
    EXPECT_EQ(Property(peer, window, "_NET_WM_NAME", &type), "T\xE2\x84\xA2 \xE2\x80\x93 \xE2\x82\xAC \xC3\x89");
    EXPECT_EQ(type, XInternAtom(peer, "UTF8_STRING", False));
    Property(peer, window, "WM_NAME", &type);
    EXPECT_EQ(type, XA_STRING);
    surfaces->DestroySurface(1);
    layer::DisplayClose();
    layer::SetProfile(saved);
    XCloseDisplay(peer);
}

}  // namespace
