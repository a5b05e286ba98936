/*
 * Exercises the display layer's x11-desktop backend. X11Display builds a profile with the
 * requested size and scale_, and saves and restores DISPLAY around each test, so a test can point
 * it at a server that does not exist and check the fallback to headless. X11Server also opens its
 * own peer connection, finds the layer's window by its title, and waits until it is viewable. It
 * then sends synthetic events with XSendEvent and reads pixels back with XGetImage, draining the
 * layer's events between retries because the two connections are not ordered with respect to each
 * other. X11ScaledServer sets scale_ in its constructor so that SetUp opens the display at scale
 * 2.
 */
#include "platform/common/profile.h"
#include "platform/display/display.h"

// GoogleTest before Xlib, whose macros (None, Bool) would break its headers.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <poll.h>

#include "unit/display/x11_peer.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

class X11Display : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = layer::CurrentProfile();
        const char* display = std::getenv("DISPLAY");
        // An empty string stands for "unset" here, and TearDown unsets DISPLAY in that case.
        savedDisplay_ = display ? display : "";
    }
    void TearDown() override {
        layer::DisplayClose();
        layer::SetProfile(saved_);
        if (savedDisplay_.empty()) {
            unsetenv("DISPLAY");
        } else {
            setenv("DISPLAY", savedDisplay_.c_str(), 1);
        }
    }
    void OpenX11(int width, int height) {
        layer::Profile profile = saved_;
        profile.display = "x11-desktop";
        profile.screenWidth = width;
        profile.screenHeight = height;
        // Clearing snapshotDir keeps this backend from writing snapshot files during the test.
        profile.snapshotDir.clear();
        // scale_ is a fixture member, so a subclass constructor can set it before SetUp calls
        // OpenX11.
        profile.scale = scale_;
        layer::SetProfile(profile);
        // Closes first because an open display would otherwise be kept as it is.
        layer::DisplayClose();
        layer::DisplayOpen();
    }
    // Input events arriving within a second, after the display has handled its window's events
    // (at least one round of them, so that Drain(0) lets an exposure be repainted).
    std::vector<layer::InputEvent> Drain(size_t wanted) {
        std::vector<layer::InputEvent> events;
        // Round 0 always runs, even when wanted is 0. After that it continues only while fewer
        // events than wanted have arrived, for at most 100 rounds of up to 10 ms each.
        for (int round = 0; round < 100 && (round == 0 || events.size() < wanted); ++round) {
            // The poll result is ignored: it only waits, up to 10 ms, and the loop below empties
            // the queue either way.
            pollfd ready{layer::DisplayInputFd(), POLLIN, 0};
            poll(&ready, 1, 10);
            for (layer::InputEvent e; layer::DisplayNextInput(&e);) events.push_back(e);
        }
        return events;
    }

    layer::Profile saved_;
    std::string savedDisplay_;
    std::string scale_;  // T98_SCALE of the display opened
};

// Searches only the root window's direct children and returns the first whose name equals name, or
// 0 when none does.
Window FindWindowNamed(Display* display, const char* name) {
    Window root, parent, *children = nullptr;
    unsigned count = 0;
    Window found = 0;
    XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count);
    for (unsigned i = 0; i < count && !found; ++i) {
        char* title = nullptr;
        // Titles are freed only when XFetchName produced one; the children list is freed once,
        // after the loop.
        if (XFetchName(display, children[i], &title) && title) {
            if (std::strcmp(title, name) == 0) found = children[i];
            XFree(title);
        }
    }
    if (children) XFree(children);
    return found;
}

TEST_F(X11Display, UnreachableServerFallsBackToHeadless) {
    // Relies on no X server answering at :987.
    setenv("DISPLAY", ":987", 1);
    testing::internal::CaptureStderr();
    OpenX11(40, 30);
    const std::string notice = testing::internal::GetCapturedStderr();
    EXPECT_NE(notice.find("headless"), std::string::npos) << notice;
    // Exactly one newline means the fallback notice is a single line.
    EXPECT_EQ(std::count(notice.begin(), notice.end(), '\n'), 1) << "one line";
    // An input descriptor of -1 is what the headless display reports.
    EXPECT_EQ(layer::DisplayInputFd(), -1);
    const layer::PixelBuffer screen = layer::DisplayScreen();
    EXPECT_EQ(screen.width, 40);
    EXPECT_NE(screen.pixels, nullptr);
}

// The following need an X server (run under xvfb-run); without one they are skipped.
class X11Server : public X11Display {
protected:
    void SetUp() override {
        X11Display::SetUp();
        // The peer is a separate client, so it sees the layer's window as any other program would.
        // Without a server the test is skipped before OpenX11 runs.
        peer_ = XOpenDisplay(nullptr);
        if (!peer_) GTEST_SKIP() << "no X server";
        OpenX11(64, 48);
        ASSERT_NE(layer::DisplayInputFd(), -1);
        for (int i = 0; i < 100 && !window_; ++i) {
            // The layer's window carries the program's short name. Draining between tries lets the
            // layer handle its window's events until the window appears.
            window_ = FindWindowNamed(peer_, program_invocation_short_name);
            if (!window_) Drain(0);
        }
        ASSERT_NE(window_, 0u);
        // Waits up to 100 drains for the window to become viewable. The loop has no assert, so it
        // simply ends if that never happens.
        for (int i = 0; i < 100; ++i) {
            XWindowAttributes attributes;
            XGetWindowAttributes(peer_, window_, &attributes);
            if (attributes.map_state == IsViewable) break;
            Drain(0);
        }
    }
    void TearDown() override {
        if (peer_) XCloseDisplay(peer_);
        X11Display::TearDown();
    }
    // Only the event's display and window are overwritten, so one prepared event can be sent more
    // than once. XFlush sends the request without waiting for the server's reply.
    void Send(XEvent event, long mask) {
        event.xany.display = peer_;
        event.xany.window = window_;
        XSendEvent(peer_, window_, False, mask, &event);
        XFlush(peer_);
    }

    Display* peer_ = nullptr;
    Window window_ = 0;
};

TEST_F(X11Server, PresentShowsTheScreenInTheWindow) {
    layer::PixelBuffer screen = layer::DisplayScreen();
    std::fill(screen.pixels, screen.pixels + screen.width * screen.height, 0x204060u);
    // One distinct pixel at (7,5); the corners keep the fill colour.
    screen.pixels[5 * screen.width + 7] = 0xFF8001;
    layer::DisplayPresent(RECT{0, 0, screen.width, screen.height});
    // Another client's request may overtake ours: look until the picture arrives.
    std::vector<unsigned long> seen;
    // The peer's read may reach the server before the layer's drawing does, so it retries until
    // the marked pixel shows, draining the layer in between.
    for (int i = 0; i < 100; ++i) {
        XImage* image = XGetImage(peer_, window_, 0, 0, 64, 48, AllPlanes, ZPixmap);
        ASSERT_NE(image, nullptr);
        // The top byte is masked off so that only the RGB channels are compared.
        seen = {XGetPixel(image, 0, 0) & 0xFFFFFF, XGetPixel(image, 7, 5) & 0xFFFFFF, XGetPixel(image, 63, 47) & 0xFFFFFF};
        XDestroyImage(image);
        if (seen[1] == 0xFF8001) break;
        Drain(0);
    }
    EXPECT_EQ(seen, (std::vector<unsigned long>{0x204060, 0xFF8001, 0x204060}));
}

TEST_F(X11Server, MouseAndKeyboardBecomeInputEvents) {
    XEvent press{};
    press.xbutton.type = ButtonPress;
    press.xbutton.x = 10;
    press.xbutton.y = 20;
    press.xbutton.button = Button1;
    Send(press, ButtonPressMask);
    XEvent release = press;
    release.xbutton.type = ButtonRelease;
    Send(release, ButtonReleaseMask);
    XEvent key{};
    key.xkey.type = KeyPress;
    key.xkey.keycode = XKeysymToKeycode(peer_, XK_a);
    Send(key, KeyPressMask);
    key.xkey.keycode = XKeysymToKeycode(peer_, XK_Delete);
    Send(key, KeyPressMask);

    // Five events are expected: press, release, a KeyDown and Char pair for 'a', and a single
    // KeyDown for Delete.
    const std::vector<layer::InputEvent> events = Drain(5);
    ASSERT_EQ(events.size(), 5u);
    EXPECT_EQ(events[0].kind, layer::InputKind::ButtonDown);
    EXPECT_EQ(events[0].x, 10);
    EXPECT_EQ(events[0].y, 20);
    EXPECT_EQ(events[0].button, 1);
    EXPECT_EQ(events[1].kind, layer::InputKind::ButtonUp);
    EXPECT_EQ(events[2].kind, layer::InputKind::KeyDown);
    // The KeyDown carries the uppercase virtual key, and the Char carries the lowercase 'a', since
    // no shift state was sent.
    EXPECT_EQ(events[2].key, static_cast<unsigned>('A'));
    EXPECT_EQ(events[3].kind, layer::InputKind::Char);
    EXPECT_EQ(events[3].key, static_cast<unsigned>('a'));
    // Delete has a virtual key but, as on Windows, no character.
    EXPECT_EQ(events[4].kind, layer::InputKind::KeyDown);
    EXPECT_EQ(events[4].key, static_cast<unsigned>(VK_DELETE));
}

// The desktop's scale factor enlarges the screen's window: each pixel a 2 x 2 block, and
// the pointer on the pixel under it.
class X11ScaledServer : public X11Server {
protected:
    // The constructor runs before SetUp, so OpenX11 already sees scale "2".
    X11ScaledServer() { scale_ = "2"; }
};

TEST_F(X11ScaledServer, TheScreenIsShownInBlocksAndThePointerOnThePixelUnderIt) {
    Window root;
    int x, y;
    unsigned width = 0, height = 0, border, depth;
    XGetGeometry(peer_, window_, &root, &x, &y, &width, &height, &border, &depth);
    // The 64 x 48 screen is doubled to a 128 x 96 window.
    EXPECT_EQ(width, 128u);
    EXPECT_EQ(height, 96u);

    layer::PixelBuffer screen = layer::DisplayScreen();
    EXPECT_EQ(screen.width, 64) << "the program's screen keeps its size";
    std::fill(screen.pixels, screen.pixels + screen.width * screen.height, 0x204060u);
    screen.pixels[5 * screen.width + 7] = 0xFF8001;
    layer::DisplayPresent(RECT{0, 0, screen.width, screen.height});
    EXPECT_EQ(x11_peer::ScaledPixelBlock(peer_, window_, 0xFF8001, [this] { Drain(0); }), "..##..##");

    XEvent press{};
    press.xbutton.type = ButtonPress;
    // A press at real (15, 11) divided by 2, rounding down, lands on logical (7, 5), the pixel
    // marked above.
    press.xbutton.x = 15;
    press.xbutton.y = 11;
    press.xbutton.button = Button1;
    Send(press, ButtonPressMask);
    const std::vector<layer::InputEvent> events = Drain(1);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].x, 7);
    EXPECT_EQ(events[0].y, 5);
}

}  // namespace
