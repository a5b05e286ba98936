// The x11 backend's windows as the window manager and the taskbar see them: the
// protocols they follow, who they belong to, which get a taskbar button, states asked
// for before the window manager took them, and the primary of two monitors.
// Needs an X server without a window manager (run under xvfb-run); skipped without.
#include "platform/common/profile.h"
#include "platform/display/display_backend.h"
#include "platform/gdi32/gdi_internal.h"
#include "platform/win32.h"
#include "support/test_window_class.h"

// GoogleTest before Xlib, whose macros (None, Bool) would break its headers.
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xrandr.h>
#include <limits.h>

#include "unit/display/x11_peer.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

class X11ManagedProtocols : public x11_peer::SurfacesTest {
protected:

    bool HasState(Window window, const char* state) {
        const std::vector<unsigned long> states = x11_peer::Values(peer_, window, "_NET_WM_STATE");
        return std::count(states.begin(), states.end(), Name(state)) == 1;
    }
    // The first client message on the root window that matches, while the layer reads its input.
    bool RootMessage(const std::function<bool(const XClientMessageEvent&)>& matches, XClientMessageEvent* found,
                     bool pumpLayer = true) {
        for (int i = 0; i < 100; ++i, usleep(10000)) {
            if (pumpLayer)
                for (layer::InputEvent e; layer::DisplayNextInput(&e);) {
                }
            while (XPending(peer_)) {
                XEvent event;
                XNextEvent(peer_, &event);
                if (event.type == ClientMessage && matches(event.xclient)) {
                    *found = event.xclient;
                    return true;
                }
            }
        }
        return false;
    }
    HWND Popup(const char* title, RECT r, HWND owner = nullptr, DWORD exStyle = 0) {
        RegisterTestWindowClass("X11Protocols", DefWindowProcA);
        return CreateWindowExA(exStyle, "X11Protocols", title, WS_POPUP | WS_VISIBLE, r.left, r.top,
                               r.right - r.left, r.bottom - r.top, owner, nullptr, nullptr, nullptr);
    }

};

// A busy program answers when it gets back to its message loop; one that never does is hung.
TEST_F(X11ManagedProtocols, PingIsAnsweredFromTheMessageLoop) {
    HWND hwnd = Popup("pinged", RECT{10, 10, 60, 50});
    const Window client = x11_peer::Mapped(peer_, "pinged");
    ASSERT_NE(client, 0u);
    const std::vector<unsigned long> protocols = x11_peer::Values(peer_, client, "WM_PROTOCOLS");
    EXPECT_EQ(std::count(protocols.begin(), protocols.end(), Name("_NET_WM_PING")), 1);

    XSelectInput(peer_, DefaultRootWindow(peer_), SubstructureNotifyMask);
    XEvent ping{};
    ping.xclient.type = ClientMessage;
    ping.xclient.window = client;
    ping.xclient.message_type = Name("WM_PROTOCOLS");
    ping.xclient.format = 32;
    ping.xclient.data.l[0] = long(Name("_NET_WM_PING"));
    ping.xclient.data.l[1] = 4242;
    ping.xclient.data.l[2] = long(client);
    XSendEvent(peer_, client, False, NoEventMask, &ping);
    XSync(peer_, False);
    const auto isPong = [&](const XClientMessageEvent& e) {
        return e.window == DefaultRootWindow(peer_) && e.message_type == Name("WM_PROTOCOLS") &&
               Atom(e.data.l[0]) == Name("_NET_WM_PING");
    };
    XClientMessageEvent pong{};
    EXPECT_FALSE(RootMessage(isPong, &pong, false)) << "answered while the program reads no messages";
    ASSERT_TRUE(RootMessage(isPong, &pong));
    EXPECT_EQ(pong.data.l[1], 4242);
    EXPECT_EQ(Window(pong.data.l[2]), client);
    DestroyWindow(hwnd);
}

// Windows gives a taskbar button to unowned top-level windows only, not to tool windows,
// unless a window asks for one.
TEST_F(X11ManagedProtocols, OnlyUnownedNonToolWindowsHaveATaskbarButton) {
    HWND owner = Popup("owner", RECT{0, 0, 40, 40});
    struct Case {
        const char* title;
        bool owned;
        DWORD exStyle;
        bool skipsTaskbar;
    };
    const Case cases[] = {
        {"unowned", false, 0, false},
        {"owned", true, 0, true},
        {"tool", false, WS_EX_TOOLWINDOW, true},
        {"owned app window", true, WS_EX_APPWINDOW, false},
    };
    for (const Case& c : cases) {
        HWND hwnd = Popup(c.title, RECT{50, 50, 90, 90}, c.owned ? owner : nullptr, c.exStyle);
        const Window client = x11_peer::Mapped(peer_, c.title);
        ASSERT_NE(client, 0u) << c.title;
        EXPECT_EQ(HasState(client, "_NET_WM_STATE_SKIP_TASKBAR"), c.skipsTaskbar) << c.title;
        EXPECT_EQ(HasState(client, "_NET_WM_STATE_SKIP_PAGER"), c.skipsTaskbar) << c.title;
        DestroyWindow(hwnd);
    }
    DestroyWindow(owner);
}

// Who the window belongs to, and its class icon at the taskbar's size as well as the
// switcher's; an icon taken away is taken from the window.
TEST_F(X11ManagedProtocols, WindowsTellTheirProcessAndIconSizes) {
    layer::SurfaceLook look;
    look.title = "iconic";
    look.className = "Iconic";
    look.icon = {2, 2, 0xFFFF0000, 0xFFFF0000, 0xFF0000FF, 0};
    surfaces_->CreateSurface(7, look);
    surfaces_->PlaceSurface(7, RECT{0, 0, 20, 20}, layer::PixelStore::Make(20, 20, 0));
    surfaces_->ShowSurface(7, true, false);
    const Window client = x11_peer::Mapped(peer_, "iconic");
    ASSERT_NE(client, 0u);
    EXPECT_EQ(x11_peer::Values(peer_, client, "_NET_WM_PID"), std::vector<unsigned long>{unsigned(getpid())});
    char host[HOST_NAME_MAX + 1] = {};
    gethostname(host, sizeof host - 1);
    XTextProperty machine{};
    ASSERT_TRUE(XGetWMClientMachine(peer_, client, &machine));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(machine.value), machine.nitems), host);
    XFree(machine.value);
    EXPECT_EQ(x11_peer::Values(peer_, client, "_NET_WM_ICON"), look.icon);

    look.icon.clear();
    surfaces_->SetLook(7, look);
    // The layer's requests reach the server on their own connection: wait for them.
    bool removed = false;
    for (int i = 0; i < 100 && !removed; ++i, usleep(10000))
        removed = x11_peer::Values(peer_, client, "_NET_WM_ICON").empty();
    EXPECT_TRUE(removed);
    surfaces_->DestroySurface(7);

    // A window's class icon reaches the desktop at 16 and at 32 pixels.
    WNDCLASSA wc{};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hIcon = LoadIconA(nullptr, IDI_QUESTION);
    wc.lpszClassName = "X11IconSizes";
    ASSERT_TRUE(RegisterClassA(&wc));
    HWND hwnd = CreateWindowExA(0, "X11IconSizes", "sized", WS_POPUP | WS_VISIBLE, 0, 0, 30, 30, nullptr, nullptr,
                                nullptr, nullptr);
    const Window sized = x11_peer::Mapped(peer_, "sized");
    ASSERT_NE(sized, 0u);
    const std::vector<unsigned long> icons = x11_peer::Values(peer_, sized, "_NET_WM_ICON");
    ASSERT_EQ(icons.size(), 2 + 16 * 16 + 2 + 32 * 32u);
    EXPECT_EQ(icons[0], 16u);
    EXPECT_EQ(icons[1], 16u);
    EXPECT_EQ(icons[2 + 256], 32u);
    EXPECT_EQ(icons[2 + 256 + 1], 32u);
    const auto opaque = [&](size_t from, size_t count) {
        return std::count_if(icons.begin() + long(from), icons.begin() + long(from + count),
                             [](unsigned long p) { return (p >> 24) == 0xFF; });
    };
    EXPECT_GT(opaque(2, 256), 0);
    EXPECT_LT(opaque(2, 256), 256) << "the small icon keeps the icon's transparent corners";
    DestroyWindow(hwnd);
    UnregisterClassA("X11IconSizes", nullptr);
}

// The peer is the window manager: it takes the window a moment after it is mapped. A state
// the program changes in between reaches it, and activation comes with a real time.
TEST_F(X11ManagedProtocols, StateChangedBeforeTheWindowManagerTakesTheWindowIsKept) {
    const Window root = DefaultRootWindow(peer_);
    XSelectInput(peer_, root, SubstructureRedirectMask | SubstructureNotifyMask);
    XSync(peer_, False);
    layer::SurfaceLook look;
    look.title = "early";
    look.className = "Early";
    surfaces_->CreateSurface(8, look);
    surfaces_->PlaceSurface(8, RECT{0, 0, 20, 20}, layer::PixelStore::Make(20, 20, 0));
    surfaces_->ShowSurface(8, true, true);
    Window client = 0;
    for (int i = 0; i < 200 && !client; ++i, usleep(10000))
        while (XPending(peer_)) {
            XEvent event;
            XNextEvent(peer_, &event);
            if (event.type == MapRequest) client = event.xmaprequest.window;
        }
    ASSERT_NE(client, 0u);
    look.topmost = true;
    surfaces_->SetLook(8, look);
    bool told = false;
    for (int i = 0; i < 100 && !told; ++i, usleep(10000)) told = HasState(client, "_NET_WM_STATE_ABOVE");
    EXPECT_TRUE(told) << "not yet taken: the property tells";

    // Taken: it now owns the property and hears requests.
    XMapWindow(peer_, client);
    const long normal[2] = {NormalState, 0};
    XChangeProperty(peer_, client, Name("WM_STATE"), Name("WM_STATE"), 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(normal), 2);
    XSync(peer_, False);
    XClientMessageEvent request{};
    ASSERT_TRUE(RootMessage(
        [&](const XClientMessageEvent& e) {
            return e.window == client && e.message_type == Name("_NET_WM_STATE") &&
                   Atom(e.data.l[1]) == Name("_NET_WM_STATE_ABOVE");
        },
        &request));
    EXPECT_EQ(request.data.l[0], 1) << "added";

    surfaces_->RaiseSurface(8);
    ASSERT_TRUE(RootMessage(
        [&](const XClientMessageEvent& e) {
            return e.window == client && e.message_type == Name("_NET_ACTIVE_WINDOW");
        },
        &request));
    EXPECT_EQ(request.data.l[0], 1) << "from an application";
    EXPECT_NE(request.data.l[1], long(CurrentTime)) << "focus-stealing prevention refuses CurrentTime";
    surfaces_->DestroySurface(8);
}

// Two monitors side by side, the right one primary: Windows puts the primary's corner at
// 0,0, so the screen metrics are its own and the desktop reaches to the left of it.
class X11ManagedMonitors : public X11ManagedProtocols {
protected:
    void BeforeOpen() override {
        int event, error;
        if (!XRRQueryExtension(peer_, &event, &error)) GTEST_SKIP() << "no RandR";
        const int width = DisplayWidth(peer_, DefaultScreen(peer_)), height = DisplayHeight(peer_, DefaultScreen(peer_));
        half_ = SIZE{width / 2, height};
        // The server forgets a client's monitors when it goes: the peer stays for the test.
        AddMonitor("LEFT", 0, false);
        AddMonitor("RIGHT", half_.cx, true);
        XSync(peer_, False);
    }
    void AddMonitor(const char* name, int x, bool primary) {
        XRRMonitorInfo* m = XRRAllocateMonitor(peer_, 0);
        m->name = Name(name);
        m->primary = primary;
        m->x = x;
        m->width = half_.cx;
        m->height = half_.cy;
        m->mwidth = 270;
        m->mheight = 200;
        XRRSetMonitor(peer_, DefaultRootWindow(peer_), m);
        XRRFreeMonitors(m);
    }
    POINT XPlace(Window window) {
        Window child;
        int x = 0, y = 0;
        XTranslateCoordinates(peer_, window, DefaultRootWindow(peer_), 0, 0, &x, &y, &child);
        return POINT{x, y};
    }
    SIZE half_ = {};
};

TEST_F(X11ManagedMonitors, TheScreenIsThePrimaryMonitorAndTheDesktopBothOfThem) {
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), half_.cx);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), half_.cy);
    EXPECT_EQ(GetSystemMetrics(SM_XVIRTUALSCREEN), -half_.cx);
    EXPECT_EQ(GetSystemMetrics(SM_YVIRTUALSCREEN), 0);
    EXPECT_EQ(GetSystemMetrics(SM_CXVIRTUALSCREEN), 2 * half_.cx);
    EXPECT_EQ(GetSystemMetrics(SM_CYVIRTUALSCREEN), half_.cy);

    // A backdrop over the screen, and a dialog centred on it, as the installer places them.
    const int cx = GetSystemMetrics(SM_CXSCREEN), cy = GetSystemMetrics(SM_CYSCREEN);
    HWND backdrop = Popup("backdrop", RECT{0, 0, cx, cy});
    HWND dialog = Popup("centred", RECT{(cx - 200) / 2, (cy - 100) / 2, (cx + 200) / 2, (cy + 100) / 2});
    const Window backdropWindow = x11_peer::Mapped(peer_, "backdrop"), dialogWindow = x11_peer::Mapped(peer_, "centred");
    ASSERT_NE(backdropWindow, 0u);
    ASSERT_NE(dialogWindow, 0u);
    XWindowAttributes attributes{};
    XGetWindowAttributes(peer_, backdropWindow, &attributes);
    EXPECT_EQ(XPlace(backdropWindow).x, half_.cx);
    EXPECT_EQ(XPlace(backdropWindow).y, 0);
    EXPECT_EQ(attributes.width, half_.cx);
    EXPECT_EQ(XPlace(dialogWindow).x, half_.cx + (cx - 200) / 2);

    // The pointer over the dialog is reported where the program put it.
    const POINT at = XPlace(dialogWindow);
    XWarpPointer(peer_, 0, DefaultRootWindow(peer_), 0, 0, 0, 0, at.x + 5, at.y + 6);
    XSync(peer_, False);
    bool seen = false;
    for (int i = 0; i < 100 && !seen; ++i, usleep(10000))
        for (layer::InputEvent e; layer::DisplayNextInput(&e);)
            if (e.kind == layer::InputKind::MouseMove && e.surface == reinterpret_cast<layer::SurfaceId>(dialog)) {
                EXPECT_EQ(e.x, (cx - 200) / 2 + 5);
                EXPECT_EQ(e.y, (cy - 100) / 2 + 6);
                seen = true;
            }
    EXPECT_TRUE(seen);
    DestroyWindow(dialog);
    DestroyWindow(backdrop);
}

}  // namespace
