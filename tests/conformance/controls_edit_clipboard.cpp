// The single-line edit's clipboard commands, undo and replacement of the selection, and
// the notifications they send, in order.
#include "conformance/check.h"
#include "conformance/clipboard_helpers.h"
#include "support/test_window_class.h"

#include <vector>

namespace {

std::vector<WORD>& Codes() {
    static std::vector<WORD> codes;
    return codes;
}

// The notifications received, by name, in order: "maxtext update change".
std::string CodeNames() {
    std::string names;
    for (WORD code : Codes()) {
        if (!names.empty()) names += ' ';
        names += code == EN_UPDATE ? "update" : code == EN_CHANGE ? "change" : code == EN_MAXTEXT ? "maxtext" : "other";
    }
    return names;
}

LRESULT CALLBACK EditHostProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COMMAND) Codes().push_back(HIWORD(wParam));
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

// A visible window with one auto-scrolling edit in it.
struct EditHost {
    HWND hwnd;
    HWND edit;
    explicit EditHost(const char* text) {
        RegisterTestWindowClass("ConformanceEditHost", EditHostProc);
        hwnd = CreateWindowExA(0, "ConformanceEditHost", "Edit", WS_POPUP | WS_CAPTION | WS_VISIBLE, 50, 50, 400,
                               200, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
        edit = CreateWindowExA(0, "EDIT", text, WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, 10, 10, 300, 20,
                               hwnd, reinterpret_cast<HMENU>(static_cast<INT_PTR>(101)), GetModuleHandleA(nullptr),
                               nullptr);
        Codes().clear();
    }
    ~EditHost() { DestroyWindow(hwnd); }

    std::string Text() const {
        char buffer[256] = {};
        GetWindowTextA(edit, buffer, sizeof buffer);
        return buffer;
    }
    std::pair<DWORD, DWORD> Selection() const {
        DWORD start = 99, end = 99;
        SendMessageA(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
        return {start, end};
    }
    LRESULT Send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const {
        return SendMessageA(edit, message, wParam, lParam);
    }
};

}  // namespace

// One session at the folder box: each step, then the text, the selection and the clipboard.
CONFORMANCE_TEST(ControlsEditClipboardCommandsAndUndo) {
    EditHost host("C:\\Program Files");
    PutTextOnClipboard(host.hwnd, "before");
    struct Step {
        const char* name;
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        const char* text;
        DWORD start, end;
        const char* clipboard;
    };
    const Step steps[] = {
        {"select Program", EM_SETSEL, 3, 10, "C:\\Program Files", 3, 10, "before"},
        {"copy", WM_COPY, 0, 0, "C:\\Program Files", 3, 10, "Program"},
        {"cut", WM_CUT, 0, 0, "C:\\ Files", 3, 3, "Program"},
        {"undo the cut", WM_UNDO, 0, 0, "C:\\Program Files", 3, 10, "Program"},
        {"undo again redoes", EM_UNDO, 0, 0, "C:\\ Files", 3, 3, "Program"},
        {"paste at the caret", WM_PASTE, 0, 0, "C:\\Program Files", 10, 10, "Program"},
        {"select all", EM_SETSEL, 0, -1, "C:\\Program Files", 0, 16, "Program"},
        {"clear", WM_CLEAR, 0, 0, "", 0, 0, "Program"},
        {"Ctrl+V", WM_CHAR, 0x16, 0, "Program", 7, 7, "Program"},
        {"select gram", EM_SETSEL, 3, 7, "Program", 3, 7, "Program"},
        {"Ctrl+X", WM_CHAR, 0x18, 0, "Pro", 3, 3, "gram"},
        {"Ctrl+Z", WM_CHAR, 0x1A, 0, "Program", 3, 7, "gram"},
        {"select Pro", EM_SETSEL, 0, 3, "Program", 0, 3, "gram"},
        {"Ctrl+C", WM_CHAR, 0x03, 0, "Program", 0, 3, "Pro"},
        {"clear with nothing selected", EM_SETSEL, 7, 7, "Program", 7, 7, "Pro"},
        {"", WM_CLEAR, 0, 0, "Program", 7, 7, "Pro"},
        {"copy with nothing selected keeps the clipboard", WM_COPY, 0, 0, "Program", 7, 7, "Pro"},
    };
    for (const Step& step : steps) {
        host.Send(step.message, step.wParam, step.lParam);
        CHECK_EQ(host.Text(), std::string(step.text));
        CHECK_EQ(host.Selection(), std::make_pair(step.start, step.end));
        CHECK_EQ(ClipboardText(host.hwnd), std::string(step.clipboard));
    }
}

CONFORMANCE_TEST(ControlsEditUndoBufferAndReplaceSelection) {
    EditHost host("abc");
    CHECK_EQ(host.Send(EM_CANUNDO), static_cast<LRESULT>(FALSE));  // text set by the program
    host.Send(EM_SETSEL, 1, 2);
    host.Send(EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>("XYZ"));
    CHECK_EQ(host.Text(), std::string("aXYZc"));
    CHECK_EQ(host.Selection(), std::make_pair(DWORD{4}, DWORD{4}));
    CHECK_EQ(host.Send(EM_CANUNDO), static_cast<LRESULT>(FALSE));
    host.Send(EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>("!"));
    CHECK_EQ(host.Send(EM_CANUNDO), static_cast<LRESULT>(TRUE));
    CHECK_EQ(host.Send(EM_UNDO), static_cast<LRESULT>(TRUE));
    CHECK_EQ(host.Text(), std::string("aXYZc"));
    host.Send(EM_EMPTYUNDOBUFFER);
    CHECK_EQ(host.Send(EM_CANUNDO), static_cast<LRESULT>(FALSE));
    CHECK_EQ(host.Send(EM_UNDO), static_cast<LRESULT>(TRUE));  // a single line's answer, always
    CHECK_EQ(host.Text(), std::string("aXYZc"));

    // Typing is undone as one change.
    host.Send(EM_SETSEL, 5, 5);
    for (char c : std::string("def")) host.Send(WM_CHAR, static_cast<unsigned char>(c));
    CHECK_EQ(host.Text(), std::string("aXYZcdef"));
    host.Send(WM_UNDO);
    CHECK_EQ(host.Text(), std::string("aXYZc"));
    host.Send(WM_SETTEXT, 0, reinterpret_cast<LPARAM>("new"));
    CHECK_EQ(host.Send(EM_CANUNDO), static_cast<LRESULT>(FALSE));
}

// A paste takes the first line only and stops at the limit; the parent hears of each change.
CONFORMANCE_TEST(ControlsEditPasteTakesFirstLineWithinLimitInOrder) {
    struct Case {
        const char* name;
        const char* initial;
        int limit;
        const char* clipboard;
        const char* text;
        const char* codes;
    };
    const Case cases[] = {
        {"first line of CR LF", "", 0, "one\r\ntwo", "one", "update change"},
        {"first line of LF", "", 0, "one\ntwo", "one", "update change"},
        {"cut at the limit", "abc", 5, "12345", "abc12", "maxtext update change"},
        {"nothing fits", "abcde", 5, "12", "abcde", "maxtext update change"},
        {"an empty first line", "abc", 0, "\r\nrest", "abc", ""},
    };
    for (const Case& c : cases) {
        EditHost host(c.initial);
        if (c.limit) host.Send(EM_LIMITTEXT, c.limit);
        host.Send(EM_SETSEL, 3, 3);
        PutTextOnClipboard(host.hwnd, c.clipboard);
        Codes().clear();
        host.Send(WM_PASTE);
        CHECK_EQ(host.Text(), std::string(c.text));
        CHECK_EQ(CodeNames(), std::string(c.codes));
    }
}

CONFORMANCE_TEST(ControlsEditTypingAtTheLimitIsRefusedButAnnounced) {
    EditHost host("abc");
    host.Send(EM_LIMITTEXT, 3);
    host.Send(EM_SETSEL, 3, 3);
    Codes().clear();
    host.Send(WM_CHAR, 'd');
    CHECK_EQ(host.Text(), std::string("abc"));
    CHECK_EQ(CodeNames(), std::string("maxtext update change"));
    CHECK_EQ(host.Send(EM_GETLIMITTEXT), static_cast<LRESULT>(3));

    // So is a character past the width of a box that does not scroll.
    HWND narrow = CreateWindowExA(0, "EDIT", "", WS_CHILD | WS_VISIBLE | WS_BORDER, 10, 40, 60, 20, host.hwnd,
                                  reinterpret_cast<HMENU>(static_cast<INT_PTR>(102)), GetModuleHandleA(nullptr),
                                  nullptr);
    for (int i = 0; i < 30; ++i) SendMessageA(narrow, WM_CHAR, 'W', 0);
    Codes().clear();
    SendMessageA(narrow, WM_CHAR, 'W', 0);
    CHECK_EQ(CodeNames(), std::string("maxtext update change"));
}
