/*
 * Checks dialog creation from in-memory and resource templates. TemplateBuilder writes a
 * DLGTEMPLATE header and its DLGITEMTEMPLATE items into a byte vector in the standard layout,
 * updating the item count as it goes. RecordingDialogProc logs every message into globals that
 * SetUp clears, and it returns its init value from WM_INITDIALOG. The tests cover the conversion
 * from dialog units to pixels, the default focus, named classes, procedure results, control
 * colours, the parser's bounds, ANSI conversion of texts, keyboard navigation and modal dialogs.
 */
#include "window_fixture.h"

#include "platform/gdi32/gdi_internal.h"
#include "platform/user32/dialog_template.h"

#include <algorithm>

#include <cstring>

namespace {

// Builds a classic DLGTEMPLATE in memory, as a resource compiler lays it out.
class TemplateBuilder {
public:
    // The header is followed by a menu word, the class (a string, or a 0 word for the default),
    // the title and, with DS_SETFONT, a point size and a face name.
    TemplateBuilder(DWORD style, short x, short y, short cx, short cy, const char* className, const char* title) {
        // The item count starts at 0 and is raised by each call to Item.
        DLGTEMPLATE t = {style, 0, 0, x, y, cx, cy};
        Append(&t, sizeof t);
        Word(0);  // no menu
        if (className) String(className); else Word(0);
        String(title);
        if (style & DS_SETFONT) {
            Word(8);
            String("MS Sans Serif");
        }
    }

    void Item(DWORD style, short x, short y, short cx, short cy, WORD id, WORD classAtom, const char* text) {
        while (bytes_.size() % 4) bytes_.push_back(0);
        DLGITEMTEMPLATE item = {style, 0, x, y, cx, cy, id};
        Append(&item, sizeof item);
        // 0xFFFF marks the next word as a predefined class atom rather than a class name.
        Word(0xFFFF);
        Word(classAtom);
        String(text);
        Word(0);  // no creation data
        // cdit is the WORD at byte offset 8, after style and dwExtendedStyle. Only its low byte is
        // incremented, so the count is right for at most 255 items.
        ++bytes_[8];  // cdit
    }

    // The pointer stays valid only until the builder is next changed, because appending can
    // reallocate the vector.
    const DLGTEMPLATE* Get() const { return reinterpret_cast<const DLGTEMPLATE*>(bytes_.data()); }
    size_t Size() const { return bytes_.size(); }

private:
    void Append(const void* p, size_t n) {
        const BYTE* b = static_cast<const BYTE*>(p);
        bytes_.insert(bytes_.end(), b, b + n);
    }
    void Word(WORD w) { Append(&w, 2); }
    void String(const char* s) {
        // Each byte is widened to one UTF-16 unit. The unsigned cast keeps bytes above 0x7F at
        // 0x80 to 0xFF instead of sign-extending them.
        for (; *s; ++s) Word(static_cast<unsigned char>(*s));
        Word(0);
    }
    std::vector<BYTE> bytes_;
};

// These are the predefined atoms for the button, edit and static classes.
constexpr WORD kButton = 0x0080, kEdit = 0x0081, kStatic = 0x0082;
std::vector<UINT> dialogProcSaw;
HWND focusAtInit = nullptr;

INT_PTR CALLBACK RecordingDialogProc(HWND, UINT message, WPARAM wParam, LPARAM lParam) {
    dialogProcSaw.push_back(message);
    if (message == WM_INITDIALOG) {
        // wParam is the control that the system proposes for the initial focus.
        focusAtInit = reinterpret_cast<HWND>(wParam);
        return lParam;  // the test chooses whether the system sets the focus
    }
    return FALSE;
}

class DialogTest : public WindowTest {
protected:
    // The static is neither a tab stop nor a group's first control, so the edit (101) is the first
    // tab stop, followed by the check box and then OK.
    TemplateBuilder InstallerLikeTemplate(const char* className) {
        TemplateBuilder t(WS_CAPTION | DS_MODALFRAME | DS_SETFONT | DS_3DLOOK, 18, 15, 292, 201, className,
                          "Setup");
        t.Item(WS_CHILD | WS_VISIBLE | WS_GROUP, 76, 52, 253, 8, 110, kStatic, "Copyr");
        t.Item(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP, 77, 110, 187, 12, 101, kEdit, "");
        t.Item(WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, 77, 130, 173, 12, 103, kButton, "Box");
        t.Item(WS_CHILD | WS_VISIBLE | WS_TABSTOP, 144, 177, 54, 16, IDOK, kButton, "Install >");
        return t;
    }

    void SetUp() override {
        WindowTest::SetUp();
        dialogProcSaw.clear();
        focusAtInit = nullptr;
    }
};

// Converts the window's top-left corner to the parent's client coordinates and keeps the window's
// size.
RECT ChildRectInParent(HWND child) {
    RECT r;
    GetWindowRect(child, &r);
    POINT topLeft = {r.left, r.top};
    ScreenToClient(GetParent(child), &topLeft);
    return RECT{topLeft.x, topLeft.y, topLeft.x + r.right - r.left, topLeft.y + r.bottom - r.top};
}

TEST_F(DialogTest, ControlsArePlacedInPixelsFromDialogUnits) {
    TemplateBuilder t = InstallerLikeTemplate(nullptr);
    HWND dialog = CreateDialogIndirectParamA(nullptr, t.Get(), nullptr, RecordingDialogProc, TRUE);
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(IsWindowVisible(dialog));  // no WS_VISIBLE in the template
    RECT client;
    GetClientRect(dialog, &client);
    // Horizontal units scale by 6 / 4 = 1.5 and vertical units by 13 / 8 = 1.625, so the values
    // below follow from that.
    EXPECT_EQ(client.right, 438);   // 292 x 6 / 4
    EXPECT_EQ(client.bottom, 327);  // 201 x 13 / 8 = 326.6, rounded
    struct Expected {
        int id;
        RECT rect;
    };
    const Expected expected[] = {
        // Each of x, y, width and height is scaled and rounded on its own; halves round up.
        {110, {114, 85, 114 + 380, 85 + 13}},
        {101, {116, 179, 116 + 281, 179 + 20}},
        {103, {116, 211, 116 + 260, 211 + 20}},
        {IDOK, {216, 288, 216 + 81, 288 + 26}},
    };
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.id);
        HWND control = GetDlgItem(dialog, e.id);
        ASSERT_NE(control, nullptr);
        RECT r = ChildRectInParent(control);
        EXPECT_TRUE(EqualRect(&r, &e.rect)) << r.left << "," << r.top << "," << r.right << "," << r.bottom;
        // Every control gets the layer's single dialog font.
        EXPECT_EQ(SendMessageA(control, WM_GETFONT, 0, 0), reinterpret_cast<LRESULT>(layer::DialogFont()));
    }
    char text[32];
    // 9 is the length of "Install >" without its terminator.
    EXPECT_EQ(GetDlgItemTextA(dialog, IDOK, text, sizeof text), 9u);
    EXPECT_STREQ(text, "Install >");
    RECT units = {4, 8, 8, 16};
    ASSERT_TRUE(MapDialogRect(dialog, &units));
    // Four horizontal units give 6 pixels and eight vertical units give 13, the same factors used
    // for the layout.
    EXPECT_EQ(units.left, 6);
    EXPECT_EQ(units.top, 13);
    DestroyWindow(dialog);
}

// The init value TRUE makes WM_INITDIALOG return TRUE, so the system focuses the control it
// proposed, which is the edit.
TEST_F(DialogTest, InitDialogReturningTrueFocusesTheFirstTabStop) {
    TemplateBuilder t = InstallerLikeTemplate(nullptr);
    HWND dialog = CreateDialogIndirectParamA(nullptr, t.Get(), nullptr, RecordingDialogProc, TRUE);
    ASSERT_NE(dialog, nullptr);
    HWND edit = GetDlgItem(dialog, 101);
    EXPECT_EQ(focusAtInit, edit);
    EXPECT_EQ(GetFocus(), edit);  // already while the dialog is hidden
    ShowWindow(dialog, SW_SHOWNORMAL);
    EXPECT_EQ(GetActiveWindow(), dialog);
    EXPECT_EQ(GetFocus(), edit);
    // WM_SETFONT before the controls, WM_INITDIALOG after them.
    ASSERT_FALSE(dialogProcSaw.empty());
    EXPECT_NE(std::find(dialogProcSaw.begin(), dialogProcSaw.end(), static_cast<UINT>(WM_INITDIALOG)),
              dialogProcSaw.end());
    DestroyWindow(dialog);

    // Here WM_INITDIALOG returns FALSE, so no control is focused; once shown, the focus rests on
    // the dialog window itself.
    HWND other = CreateDialogIndirectParamA(nullptr, t.Get(), nullptr, RecordingDialogProc, FALSE);
    ShowWindow(other, SW_SHOWNORMAL);
    EXPECT_EQ(GetFocus(), other);
    DestroyWindow(other);
}

TEST_F(DialogTest, ATemplateNamingAClassMakesAWindowOfThatClass) {
    // kClass is the class that WindowTest uses, so the dialog goes to that class's procedure
    // instead of the default dialog procedure.
    TemplateBuilder t = InstallerLikeTemplate(kClass);
    HWND dialog = CreateDialogIndirectParamA(nullptr, t.Get(), nullptr, RecordingDialogProc, TRUE);
    ASSERT_NE(dialog, nullptr);
    char name[32];
    GetClassNameA(dialog, name, sizeof name);
    EXPECT_STREQ(name, kClass);
    // The class's own procedure gets WM_INITDIALOG, with the first tab stop and the init value.
    auto init = Received(WM_INITDIALOG, dialog);
    ASSERT_EQ(init.size(), 1u);
    // wParam of WM_INITDIALOG is the first tab stop, the edit.
    EXPECT_EQ(reinterpret_cast<HWND>(init[0].wParam), GetDlgItem(dialog, 101));
    EXPECT_EQ(Received(WM_SETFONT, dialog).size(), 1u);
    char title[16];
    GetWindowTextA(dialog, title, sizeof title);
    EXPECT_STREQ(title, "Setup");
    DestroyWindow(dialog);
}

TEST_F(DialogTest, DialogProcedureResultsAndDefaultColours) {
    static LRESULT answer = 0;
    struct Proc {
        static INT_PTR CALLBACK Answering(HWND dialog, UINT message, WPARAM, LPARAM) {
            if (message == WM_USER) {
                // A TRUE return tells the dialog manager to take SendMessage's result from
                // DWLP_MSGRESULT, so the caller gets 1234.
                SetWindowLongPtrA(dialog, DWLP_MSGRESULT, 1234);
                return TRUE;
            }
            return message == WM_INITDIALOG;
        }
    };
    TemplateBuilder t(WS_POPUP | WS_CAPTION, 0, 0, 100, 50, nullptr, "Plain");
    HWND dialog = CreateDialogIndirectParamA(nullptr, t.Get(), nullptr, Proc::Answering, 0);
    ASSERT_NE(dialog, nullptr);
    answer = SendMessageA(dialog, WM_USER, 0, 0);
    EXPECT_EQ(answer, 1234);
    HDC hdc = GetDC(dialog);
    // Answering returns FALSE for WM_CTLCOLORSTATIC, so the default handling supplies the
    // button-face brush and sets the context's text and background colours.
    LRESULT brush = SendMessageA(dialog, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(hdc), 0);
    EXPECT_EQ(reinterpret_cast<HBRUSH>(brush), GetSysColorBrush(COLOR_BTNFACE));
    EXPECT_EQ(GetTextColor(hdc), GetSysColor(COLOR_WINDOWTEXT));
    EXPECT_EQ(GetBkColor(hdc), GetSysColor(COLOR_BTNFACE));
    // An edit gets the window background colour instead of the button face.
    SendMessageA(dialog, WM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(hdc), 0);
    EXPECT_EQ(GetBkColor(hdc), GetSysColor(COLOR_WINDOW));
    ReleaseDC(dialog, hdc);
    DestroyWindow(dialog);
}

TEST_F(DialogTest, TruncatedTemplatesAreRefusedWithoutReadingPastTheirEnd) {
    TemplateBuilder t = InstallerLikeTemplate(nullptr);
    layer::DialogTemplate parsed;
    ASSERT_TRUE(layer::ParseDialogTemplate(t.Get(), t.Size(), &parsed));
    // The edit's class atom 0x0081 must come back as the name "EDIT".
    EXPECT_EQ(parsed.items.size(), 4u);
    EXPECT_EQ(parsed.face, "MS Sans Serif");
    EXPECT_EQ(parsed.items[1].className, "EDIT");
    // Every shorter copy, in a buffer of exactly its length, fails cleanly.
    for (size_t length = 0; length < t.Size(); ++length) {
        // Each prefix is copied into a vector of exactly its own length, so any read past the
        // declared size would go beyond the allocation. Every length from 0 to Size() - 1 must be
        // refused.
        std::vector<BYTE> cut(reinterpret_cast<const BYTE*>(t.Get()), reinterpret_cast<const BYTE*>(t.Get()) + length);
        EXPECT_FALSE(layer::ParseDialogTemplate(cut.data(), cut.size(), &parsed)) << length;
    }
    EXPECT_EQ(CreateDialogParamA(nullptr, "NoSuchDialog", nullptr, RecordingDialogProc, 0), nullptr);
}

TEST_F(DialogTest, TemplateTextsReachTheProgramInAnsi) {
    // The three placeholder characters are stored as the UTF-16 units 1, 2 and 3, which the loop
    // below finds and overwrites.
    TemplateBuilder t(WS_POPUP, 0, 0, 10, 10, nullptr, "\x01\x02\x03");
    std::vector<BYTE> bytes(reinterpret_cast<const BYTE*>(t.Get()), reinterpret_cast<const BYTE*>(t.Get()) + t.Size());
    // The stored title: the euro sign, an L with stroke and a character no code page near it has.
    const WORD wide[] = {0x20AC, 0x0141, 0x4E2D};
    // The loop scans even offsets for the unit 0x0001. Its condition keeps the three-word memcpy
    // inside the buffer.
    for (size_t at = 0; at + sizeof wide <= bytes.size(); at += 2)
        if (bytes[at] == 1 && bytes[at + 1] == 0) {
            memcpy(&bytes[at], wide, sizeof wide);
            break;
        }
    layer::DialogTemplate parsed;
    ASSERT_TRUE(layer::ParseDialogTemplate(bytes.data(), bytes.size(), &parsed));
    // The euro sign becomes byte 0x80, the L with stroke becomes a plain L, and the character with
    // no equivalent becomes '?'.
    EXPECT_EQ(parsed.title, "\x80L?");
}

TEST_F(DialogTest, DialogKeysMoveTheFocusAndPressOkOrCancel) {
    static std::vector<WORD> commands;
    struct Proc {
        static INT_PTR CALLBACK Commands(HWND, UINT message, WPARAM wParam, LPARAM) {
            if (message == WM_COMMAND) commands.push_back(LOWORD(wParam));
            return message == WM_INITDIALOG;
        }
    };
    commands.clear();
    TemplateBuilder t = InstallerLikeTemplate(nullptr);
    HWND dialog = CreateDialogIndirectParamA(nullptr, t.Get(), nullptr, Proc::Commands, 0);
    ShowWindow(dialog, SW_SHOWNORMAL);
    HWND edit = GetDlgItem(dialog, 101), box = GetDlgItem(dialog, 103), ok = GetDlgItem(dialog, IDOK);
    ASSERT_EQ(GetFocus(), edit);
    // Builds a key press for whichever control has the focus and requires IsDialogMessageA to
    // claim it.
    auto press = [&](WPARAM key) {
        MSG msg = {GetFocus(), WM_KEYDOWN, key, 1, 0, {0, 0}};
        EXPECT_TRUE(IsDialogMessageA(dialog, &msg));
    };
    press(VK_TAB);
    EXPECT_EQ(GetFocus(), box);
    press(VK_TAB);
    EXPECT_EQ(GetFocus(), ok);
    press(VK_TAB);
    EXPECT_EQ(GetFocus(), edit);  // round again, past the static that is no tab stop
    commands.clear();
    press(VK_RETURN);
    press(VK_ESCAPE);
    // Return and Escape each reach the procedure as WM_COMMAND with IDOK and IDCANCEL
    // respectively.
    EXPECT_EQ(commands, (std::vector<WORD>{IDOK, IDCANCEL}));
    // A message for no window does not belong to the dialog, so IsDialogMessageA must leave it
    // alone.
    MSG elsewhere = {nullptr, WM_KEYDOWN, VK_TAB, 1, 0, {0, 0}};
    EXPECT_FALSE(IsDialogMessageA(dialog, &elsewhere));
    DestroyWindow(dialog);
}

TEST_F(DialogTest, ModalDialogFromTheResourceDisablesItsOwnerUntilEnded) {
    // The installer's template names its own class; here that class is a plain dialog class.
    WNDCLASSA wc{};
    // DefDlgProcA together with DLGWINDOWEXTRA makes the class usable for a dialog window.
    wc.lpfnWndProc = DefDlgProcA;
    wc.cbWndExtra = DLGWINDOWEXTRA;
    wc.lpszClassName = "VintInstall";
    RegisterClassA(&wc);
    // These are static because the procedure below is a plain static function and cannot capture
    // locals.
    static HWND owner;
    static BOOL ownerEnabledWhileUp;
    static HWND modal;
    struct Proc {
        static INT_PTR CALLBACK EndsOnUser(HWND dialog, UINT message, WPARAM, LPARAM) {
            if (message == WM_INITDIALOG) {
                modal = dialog;
                // Posting WM_USER defers the end until DialogBoxParamA's own loop is running, and
                // the owner's state is sampled at that point.
                PostMessageA(dialog, WM_USER, 0, 0);
                return TRUE;
            }
            if (message != WM_USER) return FALSE;
            ownerEnabledWhileUp = IsWindowEnabled(owner);
            EndDialog(dialog, 77);
            return TRUE;
        }
    };
    owner = Make(WS_POPUP | WS_VISIBLE, {0, 0, 640, 480});
    ownerEnabledWhileUp = TRUE;
    // The result is EndDialog's value, 77. The checks that follow show the owner was disabled
    // while the dialog was up and enabled again afterwards, that the dialog was destroyed and that
    // the owner is active again.
    EXPECT_EQ(DialogBoxParamA(GetModuleHandleA(nullptr), "vintinstall", owner, Proc::EndsOnUser, 0), 77);
    EXPECT_FALSE(ownerEnabledWhileUp);
    EXPECT_TRUE(IsWindowEnabled(owner));
    EXPECT_FALSE(IsWindow(modal));
    EXPECT_EQ(GetActiveWindow(), owner);
    // A template name that is not found makes DialogBoxParamA return -1.
    EXPECT_EQ(DialogBoxParamA(GetModuleHandleA(nullptr), "NoSuchDialog", owner, Proc::EndsOnUser, 0), -1);
    UnregisterClassA("VintInstall", nullptr);
}

}  // namespace
