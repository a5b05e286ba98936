// The x11 backend's surfaces as another client of the X server sees them: their
// pixels (through shared memory, or XPutImage where the server has none) and the
// properties a window manager reads. Needs an X server (run under xvfb-run); skipped without.
#include "platform/common/profile.h"
#include "platform/display/display_backend.h"
#include "platform/win32.h"
#include "support/test_window_class.h"
#include "platform/gdi32/gdi_internal.h"

// GoogleTest before Xlib, whose macros (None, Bool) would break its headers.
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include "unit/display/x11_peer.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace {

class X11Managed : public x11_peer::SurfacesTest {
protected:
    Window Mapped(const char* title) { return x11_peer::Mapped(peer_, title); }
    std::vector<Atom> Atoms(Window window, const char* property) {
        return x11_peer::Values(peer_, window, property);
    }
    static layer::SurfaceLook Look(const char* title, const char* className) {
        layer::SurfaceLook look;
        look.title = title;
        look.className = className;
        return look;
    }
};

TEST_F(X11Managed, SurfacesShowTheirPixelsAndTellTheirLook) {
    const SIZE screen = layer::DisplaySize();
    EXPECT_EQ(screen.cx, DisplayWidth(peer_, DefaultScreen(peer_))) << "the metrics are the X screen's";

    layer::SharedPixels ownerPixels = layer::PixelStore::Make(40, 30, 0x204060);
    surfaces_->CreateSurface(1, Look("owner", "OwnerClass"));
    surfaces_->PlaceSurface(1, RECT{0, 0, 40, 30}, ownerPixels);
    surfaces_->ShowSurface(1, true, true);

    layer::SurfaceLook look = Look("box", "#32770");
    look.owner = 1;
    look.topmost = true;
    look.dialog = true;
    layer::SharedPixels pixels = layer::PixelStore::Make(64, 48, 0x336699);
    surfaces_->CreateSurface(2, look);
    surfaces_->PlaceSurface(2, RECT{100, 80, 164, 128}, pixels);
    surfaces_->ShowSurface(2, true, true);
    Window owner = Mapped("owner"), box = Mapped("box");
    ASSERT_NE(box, 0u);

    pixels->Buffer().pixels[5 * 64 + 7] = 0xFF8001;
    surfaces_->PresentSurface(2, RECT{0, 0, 64, 48});
    unsigned long seen = 0;
    for (int i = 0; i < 100 && seen != 0xFF8001; ++i, usleep(10000)) {
        XImage* image = XGetImage(peer_, box, 0, 0, 64, 48, AllPlanes, ZPixmap);
        ASSERT_NE(image, nullptr);
        seen = XGetPixel(image, 7, 5) & 0xFFFFFF;
        EXPECT_EQ(XGetPixel(image, 63, 47) & 0xFFFFFF, 0x336699u);
        XDestroyImage(image);
    }
    EXPECT_EQ(seen, 0xFF8001u);

    Window transientFor = 0;
    XGetTransientForHint(peer_, box, &transientFor);
    EXPECT_EQ(transientFor, owner);
    EXPECT_EQ(Atoms(box, "_NET_WM_STATE"), std::vector<Atom>{Name("_NET_WM_STATE_ABOVE")});
    EXPECT_EQ(Atoms(box, "_NET_WM_WINDOW_TYPE"), std::vector<Atom>{Name("_NET_WM_WINDOW_TYPE_DIALOG")});
    XClassHint classHint{};
    ASSERT_TRUE(XGetClassHint(peer_, box, &classHint));
    EXPECT_STREQ(classHint.res_class, "#32770");
    XFree(classHint.res_name);
    XFree(classHint.res_class);

    // A resize replaces the pixels; what is presented afterwards comes from the new ones.
    surfaces_->PlaceSurface(2, RECT{100, 80, 132, 104}, pixels);
    pixels->Resize(32, 24, 0x00FF00);
    surfaces_->PresentSurface(2, RECT{0, 0, 32, 24});
    for (int i = 0; i < 100 && seen != 0x00FF00; ++i, usleep(10000)) {
        XImage* image = XGetImage(peer_, box, 31, 23, 1, 1, AllPlanes, ZPixmap);
        if (image) {
            seen = XGetPixel(image, 0, 0) & 0xFFFFFF;
            XDestroyImage(image);
        }
    }
    EXPECT_EQ(seen, 0x00FF00u);
    surfaces_->DestroySurface(2);
    surfaces_->DestroySurface(1);
}

// The peer frames the surface as a reparenting window manager does: the frame starts in the
// corner and goes, untold, to where the surface asked to be; a move after that comes with the
// window manager's synthetic ConfigureNotify. Only that move is news to the layer.
TEST_F(X11Managed, SurfacesLearnTheirPlaceFromTheWindowManagersNotice) {
    layer::SharedPixels pixels = layer::PixelStore::Make(64, 48, 0x336699);
    surfaces_->CreateSurface(3, Look("framed", "Framed"));
    surfaces_->PlaceSurface(3, RECT{20, 10, 84, 58}, pixels);
    surfaces_->PlaceSurface(3, RECT{50, 60, 114, 108}, pixels);
    surfaces_->ShowSurface(3, true, false);
    std::vector<POINT> moves;
    auto drain = [&] {
        XSync(peer_, False);
        for (int i = 0; i < 20; ++i, usleep(10000))
            for (layer::InputEvent e; layer::DisplayNextInput(&e);)
                if (e.kind == layer::InputKind::Moved && e.surface == 3) moves.push_back(POINT{e.x, e.y});
    };
    const Window client = Mapped("framed");
    ASSERT_NE(client, 0u);
    const Window frame = XCreateSimpleWindow(peer_, DefaultRootWindow(peer_), 0, 0, 64, 48, 0, 0, 0);
    XReparentWindow(peer_, client, frame, 1, 1);
    XMoveWindow(peer_, client, 0, 0);
    XMapWindow(peer_, frame);
    drain();
    XMoveWindow(peer_, frame, 50, 60);
    drain();

    XMoveWindow(peer_, frame, 100, 120);
    x11_peer::SendConfigureNotice(peer_, client, 100, 120, 64, 48);
    drain();
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves[0].x, 100);
    EXPECT_EQ(moves[0].y, 120);
    surfaces_->DestroySurface(3);
    XDestroyWindow(peer_, frame);
    XSync(peer_, False);
}

// At scale 2 the program sees half the X screen; a surface is an X window of twice its size
// and place whose every pixel is a 2 x 2 block, and what X says comes back in logical pixels.
TEST_F(X11Managed, ScaledSurfacesShowBlocksAndTakeInputBackInLogicalPixels) {
    layer::Profile profile = layer::CurrentProfile();
    profile.scale = "2";
    layer::SetProfile(profile);
    layer::DisplayClose();
    surfaces_ = layer::DisplaySurfaces();
    ASSERT_NE(surfaces_, nullptr);
    EXPECT_EQ(layer::DisplaySize().cx, DisplayWidth(peer_, DefaultScreen(peer_)) / 2);
    EXPECT_EQ(layer::DisplaySize().cy, DisplayHeight(peer_, DefaultScreen(peer_)) / 2);

    layer::SharedPixels pixels = layer::PixelStore::Make(64, 48, 0x336699);
    pixels->Buffer().pixels[5 * 64 + 7] = 0xFF8001;
    surfaces_->CreateSurface(4, Look("scaled", "Scaled"));
    surfaces_->PlaceSurface(4, RECT{101, 80, 165, 128}, pixels);
    surfaces_->ShowSurface(4, true, false);
    const Window window = Mapped("scaled");
    ASSERT_NE(window, 0u);
    Window root;
    int x = 0, y = 0;
    unsigned width = 0, height = 0, border, depth;
    XGetGeometry(peer_, window, &root, &x, &y, &width, &height, &border, &depth);
    EXPECT_EQ(x, 202);
    EXPECT_EQ(y, 160);
    EXPECT_EQ(width, 128u);
    EXPECT_EQ(height, 96u);

    surfaces_->PresentSurface(4, RECT{0, 0, 64, 48});
    EXPECT_EQ(x11_peer::ScaledPixelBlock(peer_, window, 0xFF8001, [] { usleep(10000); }), "..##..##");

    // A press on the block's second row and column is on the logical pixel (7, 5); a move of the
    // window manager's to an odd real place is the logical pixel under the corner.
    XEvent press{};
    press.xbutton.type = ButtonPress;
    press.xbutton.window = window;
    press.xbutton.button = Button1;
    press.xbutton.x = 15;
    press.xbutton.y = 11;
    XSendEvent(peer_, window, False, ButtonPressMask, &press);
    x11_peer::SendConfigureNotice(peer_, window, 301, 201, 128, 96);
    XSync(peer_, False);
    POINT pressed = {-1, -1}, moved = {-1, -1};
    for (int i = 0; i < 50 && moved.x < 0; ++i, usleep(10000))
        for (layer::InputEvent e; layer::DisplayNextInput(&e);) {
            if (e.kind == layer::InputKind::ButtonDown && e.surface == 4) pressed = POINT{e.x, e.y};
            if (e.kind == layer::InputKind::Moved && e.surface == 4) moved = POINT{e.x, e.y};
        }
    EXPECT_EQ(pressed.x, 101 + 7);
    EXPECT_EQ(pressed.y, 80 + 5);
    EXPECT_EQ(moved.x, 150);
    EXPECT_EQ(moved.y, 100);
    surfaces_->DestroySurface(4);
}

// X holds places in 16 signed bits and sizes in 15: the nearest it can hold is what it gets,
// and a width it would read as 0 (65536) must not end the program with the server's BadValue.
TEST_F(X11Managed, ExtremePlacesAndSizesGetTheNearestXHolds) {
    RegisterTestWindowClass("X11Extremes", DefWindowProcA);
    HWND hwnd = CreateWindowExA(0, "X11Extremes", "extremes", WS_POPUP | WS_VISIBLE, 10, 10, 50, 40, nullptr,
                                nullptr, nullptr, nullptr);
    ASSERT_NE(hwnd, nullptr);
    const Window client = Mapped("extremes");
    ASSERT_NE(client, 0u);
    struct Case {
        int x, y, width, height;
        int xX, xY, xWidth, xHeight;
    };
    const Case cases[] = {
        {10, 10, 65536, 100, 10, 10, 32767, 100},
        {10, 10, 70000, 100, 10, 10, 32767, 100},
        {-40000, 40000, 50, 50, -32768, 32767, 50, 50},
        {5, 5, 0, -30, 5, 5, 1, 1},
        {32767, -32768, 32767, 32767, 32767, -32768, 32767, 32767},
    };
    for (const Case& c : cases) {
        MoveWindow(hwnd, c.x, c.y, c.width, c.height, TRUE);
        SetWindowPos(hwnd, nullptr, c.x, c.y, c.width, c.height, SWP_NOZORDER | SWP_NOACTIVATE);
        // The layer's requests reach the server on their own connection: wait for them.
        XWindowAttributes attributes{};
        for (int i = 0; i < 100; ++i, usleep(10000)) {
            for (layer::InputEvent e; layer::DisplayNextInput(&e);) {
            }
            ASSERT_TRUE(XGetWindowAttributes(peer_, client, &attributes));
            if (attributes.x == c.xX && attributes.y == c.xY && attributes.width == c.xWidth &&
                attributes.height == c.xHeight)
                break;
        }
        EXPECT_EQ(attributes.x, c.xX) << c.x;
        EXPECT_EQ(attributes.y, c.xY) << c.y;
        EXPECT_EQ(attributes.width, c.xWidth) << c.width;
        EXPECT_EQ(attributes.height, c.xHeight) << c.height;
        RECT kept;
        GetWindowRect(hwnd, &kept);
        EXPECT_EQ(kept.left, c.x) << "the program sees the place it gave";
    }
    DestroyWindow(hwnd);
}

// Another client destroys a surface's X window: every request the layer makes on it then
// fails. The program goes on, and says so once per kind of error.
TEST_F(X11Managed, XErrorsAreReportedOnceAndNeverEndTheProgram) {
    layer::SharedPixels pixels = layer::PixelStore::Make(32, 24, 0x808080);
    surfaces_->CreateSurface(4, Look("doomed", "Doomed"));
    surfaces_->PlaceSurface(4, RECT{0, 0, 32, 24}, pixels);
    surfaces_->ShowSurface(4, true, false);
    const Window client = Mapped("doomed");
    ASSERT_NE(client, 0u);
    XDestroyWindow(peer_, client);
    XSync(peer_, False);
    testing::internal::CaptureStderr();
    for (int i = 0; i < 3; ++i) {
        surfaces_->PlaceSurface(4, RECT{i, i, 32 + i, 24 + i}, pixels);
        surfaces_->PresentSurface(4, RECT{0, 0, 32, 24});
    }
    surfaces_->DestroySurface(4);
    for (int i = 0; i < 10; ++i, usleep(10000))
        for (layer::InputEvent e; layer::DisplayNextInput(&e);) {
        }
    layer::DisplayClose();  // waits for the server's answers
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("X error BadWindow"), std::string::npos) << said;
    const auto count = [&](const std::string& what) {
        size_t n = 0;
        for (size_t at = said.find(what); at != std::string::npos; at = said.find(what, at + 1)) ++n;
        return n;
    };
    EXPECT_EQ(count("in request 12.0 "), 1u) << "ConfigureWindow, made three times, is told once: " << said;
}

}  // namespace

namespace {

// A menu is out of the window manager's hands and, while it has the capture, holds the
// pointer, so that a click on any other program's window reaches it (and dismisses it).
TEST_F(X11Managed, MenusAreOverrideRedirectAndHoldThePointer) {
    layer::SurfaceLook look = Look("menu", "#32768");
    look.popupMenu = true;
    look.topmost = true;
    surfaces_->CreateSurface(3, look);
    surfaces_->PlaceSurface(3, RECT{10, 10, 60, 80}, layer::PixelStore::Make(50, 70, 0xC0C0C0));
    surfaces_->ShowSurface(3, true, false);
    const Window menu = Mapped("menu");
    ASSERT_NE(menu, 0u);
    XWindowAttributes attributes;
    ASSERT_TRUE(XGetWindowAttributes(peer_, menu, &attributes));
    EXPECT_TRUE(attributes.override_redirect);

    surfaces_->GrabPointer(3);
    const Window other = XCreateSimpleWindow(peer_, DefaultRootWindow(peer_), 200, 200, 10, 10, 0, 0, 0);
    XMapWindow(peer_, other);
    XSync(peer_, False);
    EXPECT_EQ(XGrabPointer(peer_, other, False, ButtonPressMask, GrabModeAsync, GrabModeAsync, None, None, CurrentTime),
              AlreadyGrabbed);
    // A release is sent without waiting for the server: it may take a moment to be seen.
    surfaces_->GrabPointer(0);
    int grabbed = AlreadyGrabbed;
    for (int i = 0; i < 100 && grabbed != GrabSuccess; ++i, usleep(10000))
        grabbed = XGrabPointer(peer_, other, False, ButtonPressMask, GrabModeAsync, GrabModeAsync, None, None,
                               CurrentTime);
    EXPECT_EQ(grabbed, GrabSuccess);
    XUngrabPointer(peer_, CurrentTime);
    XDestroyWindow(peer_, other);
    surfaces_->DestroySurface(3);
}

}  // namespace
