// The x11 backend's surfaces as another client of the X server sees them: their
// pixels (through shared memory, or XPutImage where the server has none) and the
// properties a window manager reads. Needs an X server (run under xvfb-run); skipped without.
#include "platform/common/profile.h"
#include "platform/display/display.h"
#include "platform/gdi32/gdi_internal.h"

// GoogleTest before Xlib, whose macros (None, Bool) would break its headers.
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <string>
#include <vector>

namespace {

class X11Managed : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = layer::CurrentProfile();
        peer_ = XOpenDisplay(nullptr);
        if (!peer_) GTEST_SKIP() << "no X server";
        layer::Profile profile = saved_;
        profile.display = "x11";
        layer::SetProfile(profile);
        layer::DisplayClose();
        layer::DisplayOpen();
        ASSERT_TRUE(layer::DisplayManagesWindows());
    }
    void TearDown() override {
        layer::DisplayClose();
        layer::SetProfile(saved_);
        if (peer_) XCloseDisplay(peer_);
    }

    // The top-level X window whose name is title, once it is mapped.
    Window Mapped(const char* title) {
        for (int i = 0; i < 200; ++i) {
            Window root, parent, *children = nullptr;
            unsigned count = 0;
            XQueryTree(peer_, DefaultRootWindow(peer_), &root, &parent, &children, &count);
            Window found = 0;
            for (unsigned c = 0; c < count && !found; ++c) {
                char* name = nullptr;
                XWindowAttributes attributes;
                if (XFetchName(peer_, children[c], &name) && name) {
                    if (std::string(name) == title && XGetWindowAttributes(peer_, children[c], &attributes) &&
                        attributes.map_state == IsViewable)
                        found = children[c];
                    XFree(name);
                }
            }
            if (children) XFree(children);
            if (found) return found;
            for (layer::InputEvent e; layer::DisplayNextInput(&e);) {
            }
            usleep(10000);
        }
        return 0;
    }
    std::vector<Atom> Atoms(Window window, const char* property) {
        Atom type;
        int format;
        unsigned long count, after;
        unsigned char* data = nullptr;
        std::vector<Atom> atoms;
        if (XGetWindowProperty(peer_, window, XInternAtom(peer_, property, False), 0, 64, False, AnyPropertyType,
                               &type, &format, &count, &after, &data) == Success && data) {
            const Atom* values = reinterpret_cast<const Atom*>(data);
            atoms.assign(values, values + count);
            XFree(data);
        }
        return atoms;
    }
    Atom Name(const char* atom) { return XInternAtom(peer_, atom, False); }
    static layer::SurfaceLook Look(const char* title, const char* className) {
        layer::SurfaceLook look;
        look.title = title;
        look.className = className;
        return look;
    }

    layer::Profile saved_;
    Display* peer_ = nullptr;
};

TEST_F(X11Managed, SurfacesShowTheirPixelsAndTellTheirLook) {
    const SIZE screen = layer::DisplaySize();
    EXPECT_EQ(screen.cx, DisplayWidth(peer_, DefaultScreen(peer_))) << "the metrics are the X screen's";

    layer::SharedPixels ownerPixels = layer::PixelStore::Make(40, 30, 0x204060);
    layer::DisplayCreateSurface(1, Look("owner", "OwnerClass"));
    layer::DisplayPlaceSurface(1, RECT{0, 0, 40, 30}, ownerPixels);
    layer::DisplayShowSurface(1, true, true);

    layer::SurfaceLook look = Look("box", "#32770");
    look.owner = 1;
    look.topmost = true;
    look.dialog = true;
    layer::SharedPixels pixels = layer::PixelStore::Make(64, 48, 0x336699);
    layer::DisplayCreateSurface(2, look);
    layer::DisplayPlaceSurface(2, RECT{100, 80, 164, 128}, pixels);
    layer::DisplayShowSurface(2, true, true);
    Window owner = Mapped("owner"), box = Mapped("box");
    ASSERT_NE(box, 0u);

    pixels->Buffer().pixels[5 * 64 + 7] = 0xFF8001;
    layer::DisplayPresentSurface(2, RECT{0, 0, 64, 48});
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
    layer::DisplayPlaceSurface(2, RECT{100, 80, 132, 104}, pixels);
    pixels->Resize(32, 24, 0x00FF00);
    layer::DisplayPresentSurface(2, RECT{0, 0, 32, 24});
    for (int i = 0; i < 100 && seen != 0x00FF00; ++i, usleep(10000)) {
        XImage* image = XGetImage(peer_, box, 31, 23, 1, 1, AllPlanes, ZPixmap);
        if (image) {
            seen = XGetPixel(image, 0, 0) & 0xFFFFFF;
            XDestroyImage(image);
        }
    }
    EXPECT_EQ(seen, 0x00FF00u);
    layer::DisplayDestroySurface(2);
    layer::DisplayDestroySurface(1);
}

// The peer frames the surface as a reparenting window manager does: the frame starts in the
// corner and goes, untold, to where the surface asked to be; a move after that comes with the
// window manager's synthetic ConfigureNotify. Only that move is news to the layer.
TEST_F(X11Managed, SurfacesLearnTheirPlaceFromTheWindowManagersNotice) {
    layer::SharedPixels pixels = layer::PixelStore::Make(64, 48, 0x336699);
    layer::DisplayCreateSurface(3, Look("framed", "Framed"));
    layer::DisplayPlaceSurface(3, RECT{20, 10, 84, 58}, pixels);
    layer::DisplayPlaceSurface(3, RECT{50, 60, 114, 108}, pixels);
    layer::DisplayShowSurface(3, true, false);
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
    XEvent notice{};
    notice.xconfigure.type = ConfigureNotify;
    notice.xconfigure.event = notice.xconfigure.window = client;
    notice.xconfigure.x = 100;
    notice.xconfigure.y = 120;
    notice.xconfigure.width = 64;
    notice.xconfigure.height = 48;
    XSendEvent(peer_, client, False, StructureNotifyMask, &notice);
    drain();
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves[0].x, 100);
    EXPECT_EQ(moves[0].y, 120);
    layer::DisplayDestroySurface(3);
    XDestroyWindow(peer_, frame);
    XSync(peer_, False);
}

}  // namespace
