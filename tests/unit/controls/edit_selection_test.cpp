// The folder box as a person uses it: selecting with Shift and the mouse, the clipboard
// keys, and the right-click menu, driven by input events as the display gives them.
#include "control_host.h"
#include "conformance/clipboard_helpers.h"
#include "platform/ipc/runtime_folder.h"
#include "platform/user32/input.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace {

constexpr int kEditId = 101;

class EditSelectionTest : public ControlHostTest {
protected:
    // What was copied outlives the program: take it away with the test's machine.
    void TearDown() override {
        std::filesystem::remove(layer::PrefixRuntimeFolder() + "/clipboard");
        ControlHostTest::TearDown();
    }

    HWND AddEdit(const char* text, int width = 187) {
        HWND edit = AddControl("EDIT", text, ES_AUTOHSCROLL, RECT{10, 10, 10 + width, 29}, kEditId, WS_EX_CLIENTEDGE);
        SetFocus(edit);
        Pump();
        return edit;
    }

    static void Key(unsigned vk, bool down) {
        layer::InjectInput(layer::InputEvent{down ? layer::InputKind::KeyDown : layer::InputKind::KeyUp, 0, 0, 0, vk});
    }
    static void Press(unsigned vk) {
        Key(vk, true);
        Key(vk, false);
        Pump();
    }
    static void WithKey(unsigned modifier, unsigned vk) {
        Key(modifier, true);
        Press(vk);
        Key(modifier, false);
        Pump();
    }
    // A mouse event at a point of the edit's client area.
    static void Mouse(HWND edit, layer::InputKind kind, int x, int button = 1) {
        POINT point{x, 8};
        ClientToScreen(edit, &point);
        layer::InjectInput(layer::InputEvent{kind, point.x, point.y, button, 0});
        Pump();
    }

    static std::pair<DWORD, DWORD> Selection(HWND edit) {
        DWORD start = 99, end = 99;
        SendMessageA(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
        return {start, end};
    }
    static std::string Text(HWND edit) {
        char buffer[256] = {};
        GetWindowTextA(edit, buffer, sizeof buffer);
        return buffer;
    }
};

TEST_F(EditSelectionTest, ShiftWithArrowsHomeAndEndSelectsAndCtrlKeysUseTheClipboard) {
    HWND edit = AddEdit("C:\\Program Files");
    SendMessageA(edit, EM_SETSEL, 16, 16);
    WithKey(VK_SHIFT, VK_LEFT);
    WithKey(VK_SHIFT, VK_LEFT);
    EXPECT_EQ(Selection(edit), std::make_pair(DWORD{14}, DWORD{16}));
    WithKey(VK_SHIFT, VK_HOME);
    EXPECT_EQ(Selection(edit), std::make_pair(DWORD{0}, DWORD{16}));
    Press(VK_RIGHT);  // without Shift the selection goes, the caret at its end
    WithKey(VK_SHIFT, VK_END);
    EXPECT_EQ(Selection(edit), std::make_pair(DWORD{16}, DWORD{16}));

    SendMessageA(edit, EM_SETSEL, 3, 10);
    WithKey(VK_CONTROL, 'C');
    EXPECT_EQ(ClipboardText(host), "Program");
    WithKey(VK_CONTROL, 'X');
    EXPECT_EQ(Text(edit), "C:\\ Files");
    WithKey(VK_CONTROL, 'Z');
    EXPECT_EQ(Text(edit), "C:\\Program Files");
    SendMessageA(edit, EM_SETSEL, 0, 2);
    WithKey(VK_SHIFT, VK_DELETE);  // Shift+Del cuts
    EXPECT_EQ(Text(edit), "\\Program Files");
    EXPECT_EQ(ClipboardText(host), "C:");
    WithKey(VK_SHIFT, VK_INSERT);  // Shift+Ins pastes
    EXPECT_EQ(Text(edit), "C:\\Program Files");
    SendMessageA(edit, EM_SETSEL, 11, 16);
    WithKey(VK_CONTROL, VK_INSERT);  // Ctrl+Ins copies
    EXPECT_EQ(ClipboardText(host), "Files");
}

TEST_F(EditSelectionTest, DraggingSelectsAndScrollsPastTheEdgeAndADoubleClickSelectsAWord) {
    const char* path = "C:\\Program Files\\Vintrel Software\\Skyledger Deluxe Edition";
    const DWORD length = static_cast<DWORD>(std::strlen(path));
    HWND edit = AddEdit(path, 120);
    Mouse(edit, layer::InputKind::ButtonDown, 1);
    Mouse(edit, layer::InputKind::MouseMove, 40);
    const auto partial = Selection(edit);
    EXPECT_EQ(partial.first, 0u);
    EXPECT_GT(partial.second, 0u);
    // Held past the right edge, each move takes one more character into view.
    for (int i = 0; i < 80; ++i) Mouse(edit, layer::InputKind::MouseMove, 200);
    Mouse(edit, layer::InputKind::ButtonUp, 200);
    EXPECT_EQ(Selection(edit), std::make_pair(DWORD{0}, length));
    Mouse(edit, layer::InputKind::MouseMove, 10);  // the button is up: nothing changes
    EXPECT_EQ(Selection(edit), std::make_pair(DWORD{0}, length));

    SendMessageA(edit, EM_SETSEL, 0, 0);
    Mouse(edit, layer::InputKind::ButtonDown, 30);
    Mouse(edit, layer::InputKind::ButtonUp, 30);
    Mouse(edit, layer::InputKind::ButtonDown, 30);
    Mouse(edit, layer::InputKind::ButtonUp, 30);
    EXPECT_EQ(Selection(edit), std::make_pair(DWORD{0}, DWORD{10}));  // "C:\Program"
}

class EditMenuTest : public EditSelectionTest {
protected:
    // A WM_USER posted behind the keys arrives while the menu runs: look at it then.
    bool HostMessageHook(HWND, UINT message, WPARAM, LPARAM, LRESULT* result) override {
        if (message != WM_USER) return false;
        menu = FindWindowA("#32768", nullptr);
        if (menu) {
            RedrawWindow(menu, nullptr, nullptr, RDW_UPDATENOW);
            GetWindowRect(menu, &menuRect);
            look();
        }
        *result = 0;
        return true;
    }
    void RightClick(HWND edit, int x) {
        Mouse(edit, layer::InputKind::ButtonDown, x, 3);
        POINT point{x, 8};
        ClientToScreen(edit, &point);
        layer::InjectInput(layer::InputEvent{layer::InputKind::ButtonUp, point.x, point.y, 3, 0});
    }
    void Post(UINT message, WPARAM wParam) { PostMessageA(host, message, wParam, 0); }

    HWND menu = nullptr;
    RECT menuRect{};
    std::function<void()> look = [] {};
};

TEST_F(EditMenuTest, TheMenuGreysWhatCannotApplyAndRunsTheChosenCommand) {
    HWND edit = AddEdit("C:\\Program Files");
    PutTextOnClipboard(host, "D:\\Games");
    SendMessageA(edit, EM_SETSEL, 0, 0);
    // Nothing selected, nothing to undo: Cut, Copy and Delete are greyed and their letters do nothing.
    RightClick(edit, 20);
    for (WPARAM letter : {'t', 'c', 'd', 'u'}) Post(WM_CHAR, letter);
    Post(WM_CHAR, 'a');  // Select All
    Pump();
    EXPECT_EQ(Text(edit), "C:\\Program Files");
    EXPECT_EQ(Selection(edit), std::make_pair(DWORD{0}, DWORD{16}));

    RightClick(edit, 20);
    Post(WM_CHAR, 'p');  // Paste over the selection
    Pump();
    EXPECT_EQ(Text(edit), "D:\\Games");
    RightClick(edit, 20);
    Post(WM_KEYDOWN, VK_DOWN);
    Post(WM_KEYDOWN, VK_RETURN);  // the first item: Undo
    Pump();
    EXPECT_EQ(Text(edit), "C:\\Program Files");
    RightClick(edit, 20);
    Post(WM_KEYDOWN, VK_ESCAPE);
    Pump();
    EXPECT_EQ(Text(edit), "C:\\Program Files");
}

TEST_F(EditMenuTest, TheMenuIsDrawnInTheClassicStyle) {
    HWND edit = AddEdit("C:\\Program Files");
    SendMessageA(edit, EM_SETSEL, 0, 2);
    int highlighted = 0, embossed = 0;
    look = [&] {
        const std::string dir = std::getenv("T98_BUILD_DIR") ? std::getenv("T98_BUILD_DIR")
                                                              : std::filesystem::temp_directory_path().string();
        layer::DisplayWritePng(dir + "/edit_menu.png");
        for (int y = menuRect.top; y < menuRect.bottom; ++y)
            for (int x = menuRect.left; x < menuRect.right; ++x) {
                const COLORREF pixel = ScreenPixel(x, y);
                highlighted += pixel == GetSysColor(COLOR_HIGHLIGHT);
                embossed += pixel == GetSysColor(COLOR_BTNSHADOW) && y > menuRect.top + 3 && y < menuRect.top + 20;
            }
        EXPECT_EQ(ScreenPixel(menuRect.left, menuRect.top), GetSysColor(COLOR_3DLIGHT));  // raised frame
        EXPECT_EQ(ScreenPixel(menuRect.right - 1, menuRect.bottom - 1), GetSysColor(COLOR_3DDKSHADOW));
    };
    RightClick(edit, 20);
    Post(WM_KEYDOWN, VK_DOWN);
    Post(WM_KEYDOWN, VK_DOWN);  // past Undo and the separator: Cut
    Post(WM_USER, 0);
    Post(WM_KEYDOWN, VK_ESCAPE);
    Pump();
    ASSERT_NE(menu, nullptr);
    EXPECT_GT(menuRect.right - menuRect.left, 60);
    EXPECT_GT(highlighted, 100);  // the Cut row
    EXPECT_GT(embossed, 10);      // Undo, greyed, in the first row
}

}  // namespace
