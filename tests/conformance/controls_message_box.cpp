// MessageBoxA as a program in another process sees it: a "#32770" window with
// the message in static 0xFFFF and buttons with the standard identifiers,
// answered by WM_COMMAND, its owner disabled meanwhile. The checks run inside
// the box's own modal loop, from a message posted before the box was shown.
#include "conformance/check.h"
#include "platform/win32.h"
#include "support/test_window_class.h"

#include <string>

namespace {

constexpr UINT kInspect = WM_USER + 7;
constexpr UINT kAnswerLater = WM_USER + 8;  // the owner answers (wParam), after what is already posted
constexpr char kCaption[] = "Installer Query";
constexpr char kText[] = "You Are Upgrading a Previously Installed Copy of Tesmara - Continue?";

struct Inspection {
    HWND owner = nullptr;
    bool found = false;
    bool ownerEnabled = true;
    std::string className, text, yes, no;
    bool hasCancel = true;
    bool hasWindowMenu = false;
    UINT closeState = 0;
    void (*answer)(HWND box) = nullptr;
    int fallback = 0;  // answered after what answer posted, so that a press that does nothing ends too
};
Inspection g_inspection;

std::string TextOf(HWND hwnd) {
    char buffer[300] = {};
    if (hwnd) GetWindowTextA(hwnd, buffer, sizeof buffer);
    return buffer;
}

LRESULT CALLBACK OwnerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kAnswerLater) {
        PostMessageA(FindWindowA("#32770", kCaption), WM_COMMAND, wParam, 0);
        return 0;
    }
    if (message != kInspect) return DefWindowProcA(hwnd, message, wParam, lParam);
    Inspection& seen = g_inspection;
    HWND box = FindWindowA("#32770", kCaption);
    seen.found = box != nullptr;
    if (!box) return 0;
    seen.ownerEnabled = IsWindowEnabled(seen.owner) != FALSE;
    char buffer[300] = {};
    GetClassNameA(box, buffer, sizeof buffer);
    seen.className = buffer;
    GetDlgItemTextA(box, 0xFFFF, buffer, sizeof buffer);
    seen.text = buffer;
    seen.yes = TextOf(GetDlgItem(box, IDYES));
    seen.no = TextOf(GetDlgItem(box, IDNO));
    seen.hasCancel = GetDlgItem(box, IDCANCEL) != nullptr;
    seen.hasWindowMenu = (GetWindowLongA(box, GWL_STYLE) & WS_SYSMENU) != 0;
    seen.closeState = GetMenuState(GetSystemMenu(box, FALSE), SC_CLOSE, MF_BYCOMMAND);
    seen.answer(box);
    if (seen.fallback) PostMessageA(seen.owner, kAnswerLater, static_cast<WPARAM>(seen.fallback), 0);
    return 0;
}

HWND MakeOwner() {
    RegisterTestWindowClass("ConformanceBoxOwner", OwnerProc);
    return CreateWindowExA(0, "ConformanceBoxOwner", "Owner", WS_POPUP | WS_CAPTION | WS_VISIBLE, 10, 10, 300, 200,
                           nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
}

// Shows a box owned by a fresh window; answer runs while it is up, then fallback (if not 0) is
// answered after what answer posted.
int ShowAndAnswer(UINT type, void (*answer)(HWND box), int fallback = 0) {
    HWND owner = MakeOwner();
    g_inspection = Inspection();
    g_inspection.owner = owner;
    g_inspection.answer = answer;
    g_inspection.fallback = fallback;
    PostMessageA(owner, kInspect, 0, 0);
    int result = MessageBoxA(owner, kText, kCaption, type);
    CHECK(IsWindowEnabled(owner));
    DestroyWindow(owner);
    return result;
}

void PostToFocus(HWND box, UINT message, WPARAM wParam, LPARAM lParam) {
    HWND focus = GetFocus();
    PostMessageA(focus ? focus : box, message, wParam, lParam);
}

void PostKey(HWND box, WPARAM key) { PostToFocus(box, WM_KEYDOWN, key, 0); }

// The context bit of a key message: Alt is held.
constexpr LPARAM kAltHeld = LPARAM(1) << 29;

// A case's name with a value, so that a failed check tells which case it was.
std::string Named(const char* name, long value) { return std::string(name) + ": " + std::to_string(value); }

}  // namespace

CONFORMANCE_TEST(MessageBoxIsADialogARobotCanReadAndAnswer) {
    int result = ShowAndAnswer(MB_YESNO | MB_ICONQUESTION, [](HWND box) { PostMessageA(box, WM_COMMAND, IDNO, 0); });
    CHECK_EQ(result, IDNO);
    CHECK(g_inspection.found);
    CHECK(!g_inspection.ownerEnabled);
    CHECK_EQ(g_inspection.className, std::string("#32770"));
    CHECK_EQ(g_inspection.text, std::string(kText));
    CHECK_EQ(g_inspection.yes, std::string("&Yes"));
    CHECK_EQ(g_inspection.no, std::string("&No"));
    CHECK(!g_inspection.hasCancel);
}

CONFORMANCE_TEST(MessageBoxKeys) {
    // Escape cancels an OK/Cancel box before the posted OK arrives.
    int result = ShowAndAnswer(MB_OKCANCEL, [](HWND box) {
        PostKey(box, VK_ESCAPE);
        PostMessageA(box, WM_COMMAND, IDOK, 0);
    });
    CHECK_EQ(result, IDCANCEL);
    // Escape on a Yes/No box has no effect (documented); Wine answers IDCANCEL, a button
    // the box does not have.
    result = ShowAndAnswer(MB_YESNO, [](HWND box) {
        PostKey(box, VK_ESCAPE);
        PostMessageA(box, WM_COMMAND, IDNO, 0);
    });
    TODO_WINE(CHECK_EQ(result, IDNO));
    // Enter presses the first button.
    result = ShowAndAnswer(MB_YESNO, [](HWND box) {
        PostKey(box, VK_RETURN);
        PostMessageA(box, WM_COMMAND, IDNO, 0);
    });
    CHECK_EQ(result, IDYES);
}

// Closing (the close box, Alt+F4, the desktop's close request) answers as Cancel where the box
// has one and as OK on an OK box (as Escape does, by the documentation); a Yes/No box has its
// Close greyed, and closing does nothing. Wine answers IDCANCEL to a close of an OK or a Yes/No
// box, greys nothing, and does not close on a posted Alt+F4: its results are accepted as broken.
CONFORMANCE_TEST(MessageBoxClosing) {
    const struct {
        const char* name;
        UINT type;
        void (*close)(HWND box);
        int expected;
        int fallback;
        int wine;  // what Wine answers instead, 0 when it answers as Windows
    } cases[] = {
        {"close box, OK", MB_OK, [](HWND box) { PostMessageA(box, WM_SYSCOMMAND, SC_CLOSE, 0); }, IDOK, IDOK, IDCANCEL},
        {"close box, OK/Cancel", MB_OKCANCEL, [](HWND box) { PostMessageA(box, WM_SYSCOMMAND, SC_CLOSE, 0); },
         IDCANCEL, IDOK, 0},
        {"close box, Yes/No", MB_YESNO, [](HWND box) { PostMessageA(box, WM_SYSCOMMAND, SC_CLOSE, 0); }, IDNO, IDNO,
         IDCANCEL},
        {"Alt+F4, OK", MB_OK, [](HWND box) { PostToFocus(box, WM_SYSKEYDOWN, VK_F4, kAltHeld | 1); }, IDOK, IDOK, 0},
        {"Alt+F4, OK/Cancel", MB_OKCANCEL, [](HWND box) { PostToFocus(box, WM_SYSKEYDOWN, VK_F4, kAltHeld | 1); },
         IDCANCEL, IDOK, IDOK},
        {"Alt+F4, Yes/No", MB_YESNO, [](HWND box) { PostToFocus(box, WM_SYSKEYDOWN, VK_F4, kAltHeld | 1); }, IDNO,
         IDNO, 0},
    };
    for (const auto& c : cases) {
        const int result = ShowAndAnswer(c.type, c.close, c.fallback);
        const bool asWine = broken(c.wine != 0 && result == c.wine);
        CHECK_EQ(Named(c.name, asWine ? c.expected : result), Named(c.name, c.expected));
        CHECK_EQ(Named(c.name, g_inspection.hasWindowMenu), Named(c.name, true));
        const bool greyed = (g_inspection.closeState & MF_GRAYED) != 0;
        const bool yesNo = c.type == MB_YESNO;
        CHECK_EQ(Named(c.name, greyed || broken(yesNo && !greyed)), Named(c.name, yesNo));
    }
}

// The underlined letters of Yes and No choose the button, in either case, with Alt or without.
CONFORMANCE_TEST(MessageBoxMnemonics) {
    const struct {
        const char* name;
        void (*press)(HWND box);
        int expected;
        int fallback;
    } cases[] = {
        {"n", [](HWND box) { PostToFocus(box, WM_CHAR, 'n', 1); }, IDNO, IDYES},
        {"Y", [](HWND box) { PostToFocus(box, WM_CHAR, 'Y', 1); }, IDYES, IDNO},
        {"Alt+N", [](HWND box) { PostToFocus(box, WM_SYSCHAR, 'n', kAltHeld | 1); }, IDNO, IDYES},
        {"Alt+Y", [](HWND box) { PostToFocus(box, WM_SYSCHAR, 'y', kAltHeld | 1); }, IDYES, IDNO},
        {"a letter of no button", [](HWND box) { PostToFocus(box, WM_CHAR, 'q', 1); }, IDNO, IDNO},
    };
    for (const auto& c : cases)
        CHECK_EQ(Named(c.name, ShowAndAnswer(MB_YESNO, c.press, c.fallback)), Named(c.name, c.expected));
}
