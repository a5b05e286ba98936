/*
 * Drives the EDIT control with messages sent straight to it, and checks its text and caret through
 * WM_GETTEXT and EM_GETSEL, the WM_COMMAND codes the host records, and the pixels it paints. Each
 * test builds its edit with AddEdit; the table tests make and destroy one per case so that no text
 * or caret carries over. The host's record is cleared before the step under test, so CommandsFrom
 * sees only the codes that step caused.
 */
#include "control_host.h"

#include <cstring>

namespace {

constexpr int kEditId = 101;

class EditControlTest : public ControlHostTest {
protected:
    // As a dialog makes it of a template's bordered edit: the sunken edge is non-client.
    HWND AddEdit(DWORD style = 0, int width = 187) {
        // Only the right edge depends on width, so width 60 makes a box too narrow for the thirty
        // wide characters the later tests type.
        return AddControl("EDIT", "", style, RECT{10, 10, 10 + width, 29}, kEditId, WS_EX_CLIENTEDGE);
    }

    static std::string Text(HWND edit) {
        char buffer[512] = {};
        // WM_GETTEXT copies at most sizeof buffer minus one characters and a terminator, so the
        // zeroed buffer always reads as a string.
        SendMessageA(edit, WM_GETTEXT, sizeof buffer, reinterpret_cast<LPARAM>(buffer));
        return buffer;
    }

    static void Type(HWND edit, const char* text) {
        // Sending each character as WM_CHAR, one at a time, gives a notification pair for each one
        // the edit accepts.
        for (const char* c = text; *c; ++c) SendMessageA(edit, WM_CHAR, static_cast<unsigned char>(*c), 0);
    }

    static std::pair<DWORD, DWORD> Selection(HWND edit) {
        // The 99s only change if EM_GETSEL writes through both pointers, so a missing write shows
        // up as 99 in the pair.
        DWORD start = 99, end = 99;
        SendMessageA(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
        return {start, end};
    }
};

// The parent hears of a program's WM_SETTEXT before the call returns, update first.
TEST_F(EditControlTest, SetTextNotifiesUpdateThenChangeSynchronously) {
    HWND edit = AddEdit();
    // Dropping what the host heard while the edit was created leaves only the codes caused by
    // WM_SETTEXT.
    received.clear();
    SendMessageA(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("C:\\Program Files"));

    EXPECT_EQ(CommandsFrom(kEditId), (std::vector<WORD>{EN_UPDATE, EN_CHANGE}));
    for (const HostMessage& m : received) {
        if (m.message == WM_COMMAND) {
            EXPECT_EQ(reinterpret_cast<HWND>(m.lParam), edit);
        }
    }
    EXPECT_EQ(Text(edit), "C:\\Program Files");
    // Setting the text puts the caret at the start, with nothing selected.
    EXPECT_EQ(Selection(edit), std::make_pair(DWORD{0}, DWORD{0}));
}

struct EditingCase {
    const char* name;
    const char* initial;
    const char* keys;  // characters typed; '<' left, '>' right, '^' home, '$' end, '~' delete, '\b' backspace
    const char* expected;
    // Where the caret must end, checked as an empty selection at that position.
    DWORD caret;
};

void Press(HWND edit, char key) {
    // Navigation symbols become WM_KEYDOWN; anything else goes as WM_CHAR, which is how '\b'
    // arrives as a VK_BACK character.
    switch (key) {
        case '<': SendMessageA(edit, WM_KEYDOWN, VK_LEFT, 0); break;
        case '>': SendMessageA(edit, WM_KEYDOWN, VK_RIGHT, 0); break;
        case '^': SendMessageA(edit, WM_KEYDOWN, VK_HOME, 0); break;
        case '$': SendMessageA(edit, WM_KEYDOWN, VK_END, 0); break;
        case '~': SendMessageA(edit, WM_KEYDOWN, VK_DELETE, 0); break;
        default: SendMessageA(edit, WM_CHAR, static_cast<unsigned char>(key), 0); break;
    }
}

TEST_F(EditControlTest, KeysEditAtTheCaret) {
    // For "ac<b": after "ac" the caret is at 2, left moves it to 1, and "b" is inserted there,
    // giving "abc" with the caret at 2.
    const EditingCase cases[] = {
        {"typing appends", "", "abc", "abc", 3},
        {"backspace removes before the caret", "", "abc\b", "ab", 2},
        {"backspace at the start does nothing", "ab", "\b", "ab", 0},
        {"left then type inserts", "", "ac<b", "abc", 2},
        {"home then type prefixes", "", "bc^a", "abc", 1},
        {"end after home", "abc", "$d", "abcd", 4},
        {"delete removes after the caret", "abc", "~", "bc", 0},
        {"delete at the end does nothing", "", "ab~", "ab", 2},
        {"right stops at the end", "", "a>>b", "ab", 2},
        {"control characters are not text", "", "a\tb\x1b", "ab", 2},
    };
    for (const EditingCase& c : cases) {
        SCOPED_TRACE(c.name);
        HWND edit = AddEdit();
        SendMessageA(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(c.initial));
        for (const char* k = c.keys; *k; ++k) Press(edit, *k);
        EXPECT_EQ(Text(edit), c.expected);
        EXPECT_EQ(Selection(edit), std::make_pair(c.caret, c.caret));
        DestroyWindow(edit);
    }
}

// "ab" gives two pairs and the first backspace a third; Home and the backspace at position 0
// change nothing and so add none, making three pairs in all.
TEST_F(EditControlTest, EveryTypedChangeNotifiesAndNonChangesDoNot) {
    HWND edit = AddEdit();
    received.clear();
    Type(edit, "ab");
    SendMessageA(edit, WM_CHAR, VK_BACK, 0);
    SendMessageA(edit, WM_KEYDOWN, VK_HOME, 0);
    SendMessageA(edit, WM_CHAR, VK_BACK, 0);  // nothing before the caret
    EXPECT_EQ(CommandsFrom(kEditId),
              (std::vector<WORD>{EN_UPDATE, EN_CHANGE, EN_UPDATE, EN_CHANGE, EN_UPDATE, EN_CHANGE}));
}

TEST_F(EditControlTest, TypingStopsAtTheVisibleWidthWithoutAutoScroll) {
    // Without ES_AUTOHSCROLL the edit accepts only what fits in the visible width.
    HWND edit = AddEdit(0, 60);
    Type(edit, "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWW");
    const std::string typed = Text(edit);
    EXPECT_GT(typed.size(), 0u);
    EXPECT_LT(typed.size(), 30u);
    // The refused character is told as EN_MAXTEXT, then announced as a change attempted.
    const std::vector<WORD> codes = CommandsFrom(kEditId);
    ASSERT_GE(codes.size(), 3u);
    // Only the last three codes are checked, so the pairs from the accepted characters before them
    // do not matter.
    EXPECT_EQ(std::vector<WORD>(codes.end() - 3, codes.end()), (std::vector<WORD>{EN_MAXTEXT, EN_UPDATE, EN_CHANGE}));

    // The program may set a longer text, and the user can still edit it shorter.
    const std::string longText(60, 'W');
    // The width limit applies only to typing, so a program can set sixty characters.
    SendMessageA(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(longText.c_str()));
    EXPECT_EQ(Text(edit), longText);
    SendMessageA(edit, WM_KEYDOWN, VK_END, 0);
    SendMessageA(edit, WM_CHAR, VK_BACK, 0);
    EXPECT_EQ(Text(edit), std::string(59, 'W'));
    Type(edit, "W");
    // The text is still wider than the box after one backspace, so typing a W back in is refused
    // and the length stays 59.
    EXPECT_EQ(Text(edit), std::string(59, 'W'));
}

TEST_F(EditControlTest, AutoScrollAcceptsTextPastTheWidthAndTheLimitStillHolds) {
    HWND edit = AddEdit(ES_AUTOHSCROLL, 60);
    Type(edit, "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWW");
    // With ES_AUTOHSCROLL all thirty characters go in, past the width.
    EXPECT_EQ(Text(edit).size(), 30u);

    SendMessageA(edit, EM_LIMITTEXT, 32, 0);
    // With 30 characters and a limit of 32, only "ab" fits and "c" is refused.
    Type(edit, "abc");
    EXPECT_EQ(Text(edit).size(), 32u);
}

// A click at the left edge lands on the first character shown, which tells how far the view scrolled.
TEST_F(EditControlTest, TheViewFollowsTheCaretAndComesBackWhenTextIsDeleted) {
    HWND edit = AddEdit(ES_AUTOHSCROLL, 60);
    Type(edit, "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWW");
    // The caret follows the last typed character, so a click at x 0 lands on the first character
    // in view, which is past 0 once the view has scrolled.
    SendMessageA(edit, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(0, 5));
    const DWORD firstShown = Selection(edit).first;
    EXPECT_GT(firstShown, 0u);

    SendMessageA(edit, WM_KEYDOWN, VK_END, 0);
    // 28 backspaces from the end leave two characters, which fit in the box, so the view must
    // scroll back to the start.
    for (int i = 0; i < 28; ++i) SendMessageA(edit, WM_CHAR, VK_BACK, 0);
    SendMessageA(edit, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(0, 5));
    EXPECT_EQ(Selection(edit), std::make_pair(DWORD{0}, DWORD{0}));

    SendMessageA(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("WWWWWWWWWWWWWWWWWWWWWWWWWWWWWW"));
    SendMessageA(edit, WM_KEYDOWN, VK_END, 0);
    // Home after End must bring the view back to the start, not just the caret.
    SendMessageA(edit, WM_KEYDOWN, VK_HOME, 0);
    SendMessageA(edit, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(0, 5));
    EXPECT_EQ(Selection(edit), std::make_pair(DWORD{0}, DWORD{0}));
}

TEST_F(EditControlTest, GetTextCopiesAtMostSizeMinusOneAndTheTerminator) {
    HWND edit = AddEdit();
    SendMessageA(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("abcdef"));
    EXPECT_EQ(SendMessageA(edit, WM_GETTEXTLENGTH, 0, 0), 6);
    struct Case {
        WPARAM size;
        LRESULT count;
        const char* copied;
    };
    // A size of n copies min(n - 1, 6) characters and a terminator: size 4 gives "abc" and returns
    // 3, while 260 still returns all 6.
    const Case cases[] = {{1, 0, ""}, {4, 3, "abc"}, {6, 5, "abcde"}, {7, 6, "abcdef"}, {260, 6, "abcdef"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        char buffer[300];
        std::memset(buffer, '#', sizeof buffer);
        EXPECT_EQ(SendMessageA(edit, WM_GETTEXT, c.size, reinterpret_cast<LPARAM>(buffer)), c.count);
        EXPECT_STREQ(buffer, c.copied);
        // The byte at index size is one past the buffer the edit was given, so it must keep its
        // '#'.
        EXPECT_EQ(buffer[c.size], '#');  // nothing written past the buffer
    }
    char untouched = '#';
    // A size of 0 leaves no room even for a terminator, so nothing is written.
    EXPECT_EQ(SendMessageA(edit, WM_GETTEXT, 0, reinterpret_cast<LPARAM>(&untouched)), 0);
    EXPECT_EQ(untouched, '#');
}

TEST_F(EditControlTest, SelectionIsReplacedByTyping) {
    HWND edit = AddEdit();
    SendMessageA(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("C:\\Old"));
    SendMessageA(edit, EM_SETSEL, 0, -1);
    EXPECT_EQ(Selection(edit), std::make_pair(DWORD{0}, DWORD{6}));
    // With null pointers the start and end come back packed into the result, start in the low
    // word.
    EXPECT_EQ(SendMessageA(edit, EM_GETSEL, 0, 0), MAKELONG(0, 6));
    Type(edit, "D");
    EXPECT_EQ(Text(edit), "D");

    SendMessageA(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("abcdef"));
    // The selection covers positions 1 to 4, so the backspace removes "bcd" and leaves "aef".
    SendMessageA(edit, EM_SETSEL, 4, 1);  // reversed: the caret goes to the second position
    SendMessageA(edit, WM_CHAR, VK_BACK, 0);
    EXPECT_EQ(Text(edit), "aef");
    SendMessageA(edit, EM_SETSEL, 1, 3);
    SendMessageA(edit, EM_SETSEL, static_cast<WPARAM>(-1), 0);  // deselects, caret stays
    // The earlier selection ended at 3, so the caret stays there once -1 deselects.
    EXPECT_EQ(Selection(edit), std::make_pair(DWORD{3}, DWORD{3}));
}

TEST_F(EditControlTest, FocusChangesNotifyAndAClickPlacesTheCaret) {
    HWND edit = AddEdit();
    HWND other = AddControl("BUTTON", "Other", BS_PUSHBUTTON, RECT{10, 40, 80, 60}, 2);
    SendMessageA(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("abcdef"));
    SetFocus(other);
    received.clear();

    // x 150 is past the end of "abcdef", so the caret goes after the last character, at 6, and the
    // click also moves the focus to the edit.
    SendMessageA(edit, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(150, 5));  // right of the text
    EXPECT_EQ(GetFocus(), edit);
    EXPECT_EQ(Selection(edit), std::make_pair(DWORD{6}, DWORD{6}));
    SendMessageA(edit, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(0, 5));
    EXPECT_EQ(Selection(edit), std::make_pair(DWORD{0}, DWORD{0}));
    SetFocus(other);
    // The second click comes while the edit already has the focus, so only one EN_SETFOCUS is
    // expected, then EN_KILLFOCUS when the focus leaves.
    EXPECT_EQ(CommandsFrom(kEditId), (std::vector<WORD>{EN_SETFOCUS, EN_KILLFOCUS}));
}

TEST_F(EditControlTest, PaintsTheWindowColourAndTheCaretWhileFocused) {
    HWND edit = AddEdit();
    SetFocus(edit);
    UpdateWindow(host);
    Pump();
    const COLORREF window = GetSysColor(COLOR_WINDOW);
    // x 20 lies inside the empty text area, away from the caret.
    EXPECT_EQ(ClientPixel(edit, 20, 7), window);
    // The text is empty, so the caret stands at the left, at x 2.
    EXPECT_NE(ClientPixel(edit, 2, 7), window);  // the caret at the start of the empty text

    SetFocus(nullptr);
    Pump();
    EXPECT_EQ(ClientPixel(edit, 2, 7), window);
}

}  // namespace
