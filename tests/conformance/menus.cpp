// Popup menus: building them, and TrackPopupMenu run by keys posted to its owner.
#include "conformance/check.h"
#include "support/test_window_class.h"

namespace {

LRESULT CALLBACK OwnerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

struct MenuOwner {
    HWND hwnd;
    HMENU menu;
    MenuOwner() {
        RegisterTestWindowClass("ConformanceMenuOwner", OwnerProc);
        hwnd = CreateWindowExA(0, "ConformanceMenuOwner", "Menus", WS_POPUP | WS_CAPTION | WS_VISIBLE, 50, 50, 300,
                               200, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
        SetForegroundWindow(hwnd);
        menu = CreatePopupMenu();
        AppendMenuA(menu, MF_STRING, 11, "&Undo");
        AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
        AppendMenuA(menu, MF_STRING | MF_GRAYED, 12, "Cu&t");
        AppendMenuA(menu, MF_STRING, 13, "&Copy");
        AppendMenuA(menu, MF_STRING, 14, "&Paste");
    }
    ~MenuOwner() {
        DestroyMenu(menu);
        DestroyWindow(hwnd);
    }
    // Posts the keys to the owner, then runs the menu: its loop reads them.
    UINT Track(std::initializer_list<WPARAM> keys, UINT flags = TPM_RETURNCMD) {
        for (WPARAM key : keys) {
            const bool character = key >= 'a' && key <= 'z';
            PostMessageA(hwnd, character ? WM_CHAR : WM_KEYDOWN, key, 0);
        }
        return static_cast<UINT>(TrackPopupMenu(menu, flags, 60, 60, 0, hwnd, nullptr));
    }
};

}  // namespace

CONFORMANCE_TEST(MenusAppendEnableAndDestroy) {
    HMENU menu = CreatePopupMenu();
    CHECK(menu != nullptr);
    CHECK_EQ(AppendMenuA(menu, MF_STRING, 1, "&One"), TRUE);
    CHECK_EQ(AppendMenuA(menu, MF_SEPARATOR, 0, nullptr), TRUE);
    CHECK_EQ(AppendMenuA(menu, MF_STRING | MF_GRAYED, 2, "&Two"), TRUE);
    CHECK_EQ(GetMenuItemCount(menu), 3);

    CHECK_EQ(EnableMenuItem(menu, 2, MF_BYCOMMAND | MF_ENABLED), static_cast<BOOL>(MF_GRAYED));
    CHECK_EQ(EnableMenuItem(menu, 2, MF_BYCOMMAND | MF_GRAYED), static_cast<BOOL>(MF_ENABLED));
    CHECK_EQ(EnableMenuItem(menu, 0, MF_BYPOSITION | MF_GRAYED), static_cast<BOOL>(MF_ENABLED));
    CHECK_EQ(EnableMenuItem(menu, 99, MF_BYCOMMAND | MF_GRAYED), -1);
    CHECK_EQ(EnableMenuItem(menu, 7, MF_BYPOSITION | MF_GRAYED), -1);

    CHECK_EQ(DestroyMenu(menu), TRUE);
    SetLastError(0xdeadbeef);
    CHECK_EQ(DestroyMenu(menu), FALSE);
    TODO_WINE(CHECK_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_MENU_HANDLE)));
    SetLastError(0xdeadbeef);
    CHECK_EQ(AppendMenuA(menu, MF_STRING, 3, "Three"), FALSE);
    TODO_WINE(CHECK_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_MENU_HANDLE)));
    CHECK_EQ(GetMenuItemCount(menu), -1);
}

CONFORMANCE_TEST(MenusTrackPopupMenuReturnsWhatTheKeysChose) {
    struct Case {
        const char* name;
        std::initializer_list<WPARAM> keys;
        UINT chosen;
    };
    const Case cases[] = {
        {"Escape", {VK_ESCAPE}, 0},
        {"down and Enter: the first item", {VK_DOWN, VK_RETURN}, 11},
        {"down past the separator", {VK_DOWN, VK_DOWN, VK_DOWN, VK_RETURN}, 13},
        {"up from nothing: the last item", {VK_UP, VK_RETURN}, 14},
        {"an underlined letter", {'p'}, 14},
        {"a greyed item's letter, then Escape", {'t', VK_ESCAPE}, 0},
    };
    for (const Case& c : cases) {
        MenuOwner owner;
        CHECK_EQ(owner.Track(c.keys), c.chosen);
    }
}

CONFORMANCE_TEST(MenusTrackPopupMenuWithoutReturnCmdPostsTheCommand) {
    MenuOwner owner;
    CHECK(owner.Track({'c'}, 0) != 0);
    MSG msg;
    CHECK(PeekMessageA(&msg, owner.hwnd, WM_COMMAND, WM_COMMAND, PM_REMOVE));
    CHECK_EQ(LOWORD(msg.wParam), static_cast<WORD>(13));

    SetLastError(0xdeadbeef);
    CHECK_EQ(TrackPopupMenu(reinterpret_cast<HMENU>(static_cast<uintptr_t>(0xbad)), TPM_RETURNCMD, 0, 0, 0,
                            owner.hwnd, nullptr),
             FALSE);
    CHECK_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_MENU_HANDLE));
}
