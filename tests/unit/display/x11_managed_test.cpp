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

    layer::Profile saved_;
    Display* peer_ = nullptr;
};

TEST_F(X11Managed, SurfacesShowTheirPixelsAndTellTheirLook) {
    const SIZE screen = layer::DisplaySize();
    EXPECT_EQ(screen.cx, DisplayWidth(peer_, DefaultScreen(peer_))) << "the metrics are the X screen's";

    layer::SurfaceLook ownerLook;
    ownerLook.title = "owner";
    ownerLook.className = "OwnerClass";
    layer::SharedPixels ownerPixels = layer::PixelStore::Make(40, 30, 0x204060);
    layer::DisplayCreateSurface(1, ownerLook);
    layer::DisplayPlaceSurface(1, RECT{0, 0, 40, 30}, ownerPixels);
    layer::DisplayShowSurface(1, true, true);

    layer::SurfaceLook look;
    look.title = "box";
    look.className = "#32770";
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

}  // namespace
