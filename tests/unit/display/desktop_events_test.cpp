// What the desktop reports about a window of its own: a close request, a move
// by the window manager, a change of focus.
#include "platform/user32/input.h"
#include "unit/user32/window_fixture.h"

namespace {

class DesktopEvents : public WindowTest {
protected:
    // Gives the event the window's handle as its surface, as the desktop names a window of its
    // own, then dispatches what the event queued.
    void Report(layer::InputKind kind, HWND hwnd, int x = 0, int y = 0) {
        layer::InputEvent event{kind};
        event.surface = reinterpret_cast<layer::SurfaceId>(hwnd);
        event.x = x;
        event.y = y;
        layer::InjectInput(event);
        Drain();
    }
};

// Each case makes a fresh window and injects CloseRequest; the window must be destroyed exactly
// when closes is true.
TEST_F(DesktopEvents, CloseRequestReachesOnlyWindowsWithACloseBox) {
    struct Case {
        const char* name;
        DWORD style;
        bool disabled;
        bool closeGreyed;
        bool closes;
    } cases[] = {
        {"caption and system menu", WS_POPUP | WS_CAPTION | WS_SYSMENU, false, false, true},
        {"caption, no system menu (the installer's dialog)", WS_POPUP | WS_CAPTION, false, false, false},
        {"no caption (the backdrop)", WS_POPUP | WS_SYSMENU, false, false, false},
        {"disabled while a message box is up", WS_POPUP | WS_CAPTION | WS_SYSMENU, true, false, false},
        {"Close greyed (a Yes/No box)", WS_POPUP | WS_CAPTION | WS_SYSMENU, false, true, false},
    };
    for (const Case& c : cases) {
        HWND w = Make(c.style | WS_VISIBLE, RECT{10, 10, 210, 110});
        // A disabled window refuses the request even with a caption and a system menu.
        if (c.disabled) EnableWindow(w, FALSE);
        // Greying SC_CLOSE in the system menu also refuses the request, as the close box would be
        // greyed too.
        if (c.closeGreyed) EnableMenuItem(GetSystemMenu(w, FALSE), SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);
        log.clear();
        Report(layer::InputKind::CloseRequest, w);
        EXPECT_EQ(!IsWindow(w), c.closes) << c.name;
        if (c.closes) {
            // A close must come as a single WM_SYSCOMMAND carrying SC_CLOSE, not as a direct
            // destroy.
            ASSERT_EQ(Received(WM_SYSCOMMAND, w).size(), 1u) << c.name;
            EXPECT_EQ(Received(WM_SYSCOMMAND, w)[0].wParam, WPARAM(SC_CLOSE)) << c.name;
        }
    }
}

// Alt+F4 on the keyboard closes the active window as its close box would, and only then.
TEST_F(DesktopEvents, AltF4ClosesAWindowWhoseCloseBoxWorks) {
    for (bool greyed : {false, true}) {
        HWND w = Make(WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, RECT{10, 10, 210, 110});
        if (greyed) EnableMenuItem(GetSystemMenu(w, FALSE), SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);
        SetForegroundWindow(w);
        // The events go in the order Alt down, F4 down, Alt up, F4 up, so F4 is pressed while Alt
        // is held.
        for (layer::InputKind kind : {layer::InputKind::KeyDown, layer::InputKind::KeyUp})
            for (unsigned key : {unsigned(VK_MENU), unsigned(VK_F4)}) {
                layer::InputEvent event{kind};
                event.key = key;
                layer::InjectInput(event);
                Drain();
            }
        EXPECT_EQ(!IsWindow(w), !greyed) << (greyed ? "greyed" : "working");
        if (IsWindow(w)) DestroyWindow(w);
    }
}

TEST_F(DesktopEvents, MoveByTheWindowManagerIsToldWithoutARepaint) {
    HWND w = Make(WS_POPUP | WS_CAPTION | WS_VISIBLE, RECT{10, 10, 210, 110});
    // Draining before clearing the log keeps the creation messages out of the counts below.
    Drain();
    log.clear();
    Report(layer::InputKind::Moved, w, 300, 40);
    RECT rect;
    GetWindowRect(w, &rect);
    EXPECT_EQ(rect.left, 300);
    EXPECT_EQ(rect.top, 40);
    // A move keeps the size: the window stays 200 wide.
    EXPECT_EQ(rect.right - rect.left, 200);
    EXPECT_EQ(Received(WM_MOVE, w).size(), 1u);
    // A move must leave the window unrepainted and unresized.
    EXPECT_TRUE(Received(WM_PAINT, w).empty());
    EXPECT_TRUE(Received(WM_SIZE, w).empty());
}

TEST_F(DesktopEvents, FocusFromTheDesktopActivatesWithoutRestacking) {
    HWND below = Make(WS_POPUP | WS_CAPTION | WS_VISIBLE, RECT{0, 0, 100, 100});
    HWND above = Make(WS_POPUP | WS_CAPTION | WS_VISIBLE, RECT{50, 50, 150, 150});
    Drain();
    // The window made last is the active one.
    ASSERT_EQ(GetActiveWindow(), above);
    Report(layer::InputKind::FocusGained, below);
    EXPECT_EQ(GetActiveWindow(), below);
    // Activation must leave the stacking alone, so above stays first in the z-order.
    EXPECT_EQ(GetWindow(below, GW_HWNDFIRST), above) << "the desktop stacks its windows itself";
    Report(layer::InputKind::FocusLost, below);
    // After FocusLost no window is active, and the last WM_ACTIVATE that below received says
    // WA_INACTIVE.
    EXPECT_EQ(GetActiveWindow(), nullptr);
    ASSERT_FALSE(Received(WM_ACTIVATE, below).empty());
    EXPECT_EQ(Received(WM_ACTIVATE, below).back().wParam, WPARAM(WA_INACTIVE));
}

}  // namespace
