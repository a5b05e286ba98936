// Another client of the tests' X server, reading the layer's windows as a window
// manager or a taskbar would. Include after GoogleTest: Xlib's macros break its headers.
#pragma once

#include "platform/common/profile.h"
#include "platform/display/display_backend.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace x11_peer {

// The top-level X window whose name is title, once it is mapped; the layer's input
// is read meanwhile, as a message loop would. 0 after two seconds.
inline Window Mapped(Display* peer, const char* title) {
    for (int i = 0; i < 200; ++i) {
        Window root, parent, *children = nullptr;
        unsigned count = 0;
        XQueryTree(peer, DefaultRootWindow(peer), &root, &parent, &children, &count);
        Window found = 0;
        for (unsigned c = 0; c < count && !found; ++c) {
            char* name = nullptr;
            XWindowAttributes attributes;
            if (XFetchName(peer, children[c], &name) && name) {
                if (std::string(name) == title && XGetWindowAttributes(peer, children[c], &attributes) &&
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

// A 32-bit property's values (atoms, cardinals): Xlib hands each as a long, sign-extended.
inline std::vector<unsigned long> Values(Display* peer, Window window, const char* property) {
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    std::vector<unsigned long> values;
    if (XGetWindowProperty(peer, window, XInternAtom(peer, property, False), 0, 1 << 16, False, AnyPropertyType,
                           &type, &format, &count, &after, &data) == Success && data) {
        if (format == 32) {
            const unsigned long* longs = reinterpret_cast<const unsigned long*>(data);
            for (unsigned long i = 0; i < count; ++i) values.push_back(longs[i] & 0xFFFFFFFFul);
        }
        XFree(data);
    }
    return values;
}

// Where the 2 x 2 block of the logical pixel (7, 5) lies at scale 2: columns 12 to 15 of rows 10
// and 11 of the window, read as '#' where the colour shows and '.' elsewhere; "..##..##" once
// the picture has arrived (another client's request may overtake the layer's: looked at until then).
inline std::string ScaledPixelBlock(Display* peer, Window window, unsigned long colour,
                                    const std::function<void()>& meanwhile) {
    std::string blocks;
    for (int i = 0; i < 100 && blocks != "..##..##"; ++i) {
        XImage* image = XGetImage(peer, window, 0, 0, 16, 12, AllPlanes, ZPixmap);
        if (!image) return "";
        blocks.clear();
        for (int row : {10, 11})
            for (int column : {12, 13, 14, 15})
                blocks += (XGetPixel(image, column, row) & 0xFFFFFF) == colour ? '#' : '.';
        XDestroyImage(image);
        meanwhile();
    }
    return blocks;
}

// A configure notice as a window manager sends one, saying where it put the window.
inline void SendConfigureNotice(Display* peer, Window window, int x, int y, int width, int height) {
    XEvent notice{};
    notice.xconfigure.type = ConfigureNotify;
    notice.xconfigure.event = notice.xconfigure.window = window;
    notice.xconfigure.x = x;
    notice.xconfigure.y = y;
    notice.xconfigure.width = width;
    notice.xconfigure.height = height;
    XSendEvent(peer, window, False, StructureNotifyMask, &notice);
}

// The layer's x11 backend opened for a test, beside a peer connection that reads what it made.
// Skipped without an X server.
class SurfacesTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = layer::CurrentProfile();
        // A server resetting after the last test's clients left refuses connections for a moment.
        peer_ = XOpenDisplay(nullptr);
        for (int i = 0; i < 50 && !peer_ && std::getenv("DISPLAY"); ++i, usleep(20000)) peer_ = XOpenDisplay(nullptr);
        if (!peer_) GTEST_SKIP() << "no X server";
        BeforeOpen();
        layer::Profile profile = saved_;
        profile.display = "x11";
        layer::SetProfile(profile);
        layer::DisplayClose();
        layer::DisplayOpen();
        surfaces_ = layer::DisplaySurfaces();
        ASSERT_NE(surfaces_, nullptr);
    }
    void TearDown() override {
        layer::DisplayClose();
        layer::SetProfile(saved_);
        if (peer_) XCloseDisplay(peer_);
    }
    // What the server must hold before the display opens (monitors, resources).
    virtual void BeforeOpen() {}

    Atom Name(const char* atom) { return XInternAtom(peer_, atom, False); }

    layer::Profile saved_;
    Display* peer_ = nullptr;
    layer::SurfaceBackend* surfaces_ = nullptr;
};

}  // namespace x11_peer
