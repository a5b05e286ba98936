// "EDIT", single line: typing, the caret keys, selection by keys and mouse, the
// clipboard keys, undo, the right-click menu, and the parent's EN_UPDATE / EN_CHANGE
// after every change of the text.
#include "platform/user32/controls/control_procs.h"
#include "platform/user32/controls/edit_commands.h"

namespace layer {
namespace {

bool KeyHeld(int key) { return GetKeyState(key) < 0; }

// Moves the caret; with extend (Shift held) the anchor stays and the selection grows or shrinks.
void MoveCaret(HWND hwnd, EditState* state, int caret, bool extend) {
    SetSelection(hwnd, state, extend ? state->anchor : caret, caret);
}

void OnKeyDown(HWND hwnd, EditState* state, WPARAM key) {
    const int length = static_cast<int>(StoredText(hwnd).size());
    const bool selection = state->anchor != state->caret;
    const bool shift = KeyHeld(VK_SHIFT);
    switch (key) {
        case VK_LEFT:
            if (shift) MoveCaret(hwnd, state, state->caret > 0 ? state->caret - 1 : 0, true);
            else MoveCaret(hwnd, state, selection ? state->SelectionStart() : (state->caret > 0 ? state->caret - 1 : 0), false);
            break;
        case VK_RIGHT:
            if (shift) MoveCaret(hwnd, state, state->caret < length ? state->caret + 1 : length, true);
            else MoveCaret(hwnd, state, selection ? state->SelectionEnd() : (state->caret < length ? state->caret + 1 : length), false);
            break;
        case VK_HOME:
            MoveCaret(hwnd, state, 0, shift);
            break;
        case VK_END:
            MoveCaret(hwnd, state, length, shift);
            break;
        case VK_INSERT:
            if (shift) PasteClipboard(hwnd, state);
            else if (KeyHeld(VK_CONTROL)) CopySelection(hwnd, state);
            break;
        case VK_DELETE:
            if (shift) {
                CutSelection(hwnd, state);
                break;
            }
            if (IsReadOnly(hwnd)) break;
            if (!selection) {
                if (state->caret >= length) break;
                state->anchor = state->caret + 1;
            }
            ReplaceSelection(hwnd, state, std::string(), EditSource::Program);
            break;
    }
}

void OnChar(HWND hwnd, EditState* state, WPARAM code) {
    const unsigned char character = static_cast<unsigned char>(code);
    switch (character) {
        case 0x03: CopySelection(hwnd, state); return;   // Ctrl+C
        case 0x16: PasteClipboard(hwnd, state); return;  // Ctrl+V
        case 0x18: CutSelection(hwnd, state); return;    // Ctrl+X
        case 0x1A: UndoEdit(hwnd, state); return;        // Ctrl+Z
    }
    if (IsReadOnly(hwnd)) return;
    if (character == VK_BACK) {
        if (state->anchor == state->caret) state->anchor = state->caret > 0 ? state->caret - 1 : 0;
        ReplaceSelection(hwnd, state, std::string(), EditSource::Program);
    } else if (character >= 0x20 && character != 0x7F) {
        ReplaceSelection(hwnd, state, std::string(1, static_cast<char>(character)), EditSource::Typed);
    }
}

// The caret position for the pointer at client x while selecting: past either edge of the
// text area the text scrolls one character at a time.
int DragIndexAt(HWND hwnd, const EditState* state, const std::string& text, int x) {
    const RECT area = EditTextArea(hwnd);
    const int length = static_cast<int>(text.size());
    if (x < area.left) return state->firstVisible > 0 ? state->firstVisible - 1 : 0;
    if (x >= area.right) {
        const int lastVisible = CaretIndexAt(hwnd, state, text, area.right - 1);
        return lastVisible < length ? lastVisible + 1 : length;
    }
    return CaretIndexAt(hwnd, state, text, x);
}

bool IsWordCharacter(char c) { return c != ' ' && c != '\t'; }

// A double click selects the word under the pointer, or the run of spaces.
void SelectWordAt(HWND hwnd, EditState* state, int x) {
    const std::string text = StoredText(hwnd);
    const int length = static_cast<int>(text.size());
    const int at = CaretIndexAt(hwnd, state, text, x);
    const int probe = at < length ? at : length - 1;
    if (probe < 0) return;
    const bool word = IsWordCharacter(text[probe]);
    int start = probe, end = probe;
    while (start > 0 && IsWordCharacter(text[start - 1]) == word) --start;
    while (end < length && IsWordCharacter(text[end]) == word) ++end;
    SetSelection(hwnd, state, start, end);
}

void OnSetSelection(HWND hwnd, EditState* state, WPARAM wParam, LPARAM lParam) {
    const int length = static_cast<int>(StoredText(hwnd).size());
    int start = static_cast<int>(wParam);
    int end = static_cast<int>(lParam);
    if (start == -1) {
        SetSelection(hwnd, state, state->caret, state->caret);  // deselect, caret stays
        return;
    }
    if (end < 0 || end > length) end = length;
    if (start < 0 || start > length) start = length;
    SetSelection(hwnd, state, start, end);
}

LRESULT OnGetSelection(const EditState* state, WPARAM wParam, LPARAM lParam) {
    const DWORD start = static_cast<DWORD>(state->SelectionStart());
    const DWORD end = static_cast<DWORD>(state->SelectionEnd());
    if (wParam) *reinterpret_cast<DWORD*>(wParam) = start;
    if (lParam) *reinterpret_cast<DWORD*>(lParam) = end;
    return MAKELONG(start, end);
}

void OnContextMenu(HWND hwnd, EditState* state, LPARAM lParam) {
    if (GetFocus() != hwnd) SetFocus(hwnd);
    POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    if (lParam == -1) {  // from the keyboard: at the middle of the box
        RECT client;
        GetClientRect(hwnd, &client);
        at = POINT{client.right / 2, client.bottom / 2};
        ClientToScreen(hwnd, &at);
    }
    ShowEditMenu(hwnd, state, at);
}

LRESULT HandleEditMessage(HWND hwnd, EditState* state, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_PAINT:
            PaintEdit(hwnd, state);
            return 0;
        case WM_SETTEXT:
            // Text set by the program is taken whole, past the width and the limit, and cannot be undone.
            StoreText(hwnd, lParam ? std::string(reinterpret_cast<const char*>(lParam)) : std::string());
            state->anchor = state->caret = state->firstVisible = 0;
            state->canUndo = state->typing = false;
            AnnounceChange(hwnd);
            return TRUE;
        case WM_CHAR:
            OnChar(hwnd, state, wParam);
            return 0;
        case WM_KEYDOWN:
            OnKeyDown(hwnd, state, wParam);
            return 0;
        case WM_LBUTTONDOWN:
            if (GetFocus() != hwnd) SetFocus(hwnd);
            SetCapture(hwnd);
            state->dragging = true;
            MoveCaret(hwnd, state, CaretIndexAt(hwnd, state, StoredText(hwnd), GET_X_LPARAM(lParam)),
                      (wParam & MK_SHIFT) != 0);
            return 0;
        case WM_MOUSEMOVE:
            if (state->dragging)
                MoveCaret(hwnd, state, DragIndexAt(hwnd, state, StoredText(hwnd), GET_X_LPARAM(lParam)), true);
            return 0;
        case WM_LBUTTONUP:
            if (state->dragging && GetCapture() == hwnd) ReleaseCapture();
            state->dragging = false;
            return 0;
        case WM_CAPTURECHANGED:
            state->dragging = false;
            return 0;
        case WM_LBUTTONDBLCLK:
            SelectWordAt(hwnd, state, GET_X_LPARAM(lParam));
            return 0;
        case WM_CONTEXTMENU:
            OnContextMenu(hwnd, state, lParam);
            return 0;
        case WM_MBUTTONUP: {
            // Where the click points, without touching the selection being pasted.
            if (GetFocus() != hwnd) SetFocus(hwnd);
            const int at = CaretIndexAt(hwnd, state, StoredText(hwnd), GET_X_LPARAM(lParam));
            if (at < state->SelectionStart() || at > state->SelectionEnd()) MoveCaret(hwnd, state, at, false);
            PastePrimarySelection(hwnd, state);
            return 0;
        }
        case WM_SETFOCUS:
            InvalidateRect(hwnd, nullptr, TRUE);
            NotifyParent(hwnd, EN_SETFOCUS);
            return 0;
        case WM_KILLFOCUS:
            InvalidateRect(hwnd, nullptr, TRUE);
            NotifyParent(hwnd, EN_KILLFOCUS);
            return 0;
        case WM_ENABLE:
            InvalidateRect(hwnd, nullptr, TRUE);
            return 0;
        case WM_GETDLGCODE:
            // HASSETSEL: a dialog giving the edit the focus selects its text with EM_SETSEL.
            return DLGC_WANTCHARS | DLGC_WANTARROWS | DLGC_HASSETSEL;
        case EM_GETSEL:
            return OnGetSelection(state, wParam, lParam);
        case EM_SETSEL:
            OnSetSelection(hwnd, state, wParam, lParam);
            return 0;
        case EM_REPLACESEL:
            ReplaceSelection(hwnd, state, lParam ? reinterpret_cast<const char*>(lParam) : "", EditSource::Program,
                             wParam != 0);
            return 0;
        case EM_LIMITTEXT:
            state->limit = wParam ? static_cast<int>(wParam < 0x7FFFFFFE ? wParam : 0x7FFFFFFE) : 0x7FFFFFFE;
            return 0;
        case EM_GETLIMITTEXT:
            return state->limit;
        case WM_CUT:
            CutSelection(hwnd, state);
            return 0;
        case WM_COPY:
            CopySelection(hwnd, state);
            return 0;
        case WM_PASTE:
            PasteClipboard(hwnd, state);
            return 0;
        case WM_CLEAR:
            ClearSelection(hwnd, state);
            return 0;
        case WM_UNDO:
        case EM_UNDO:
            // A single-line edit answers TRUE whether or not there was anything to undo.
            UndoEdit(hwnd, state);
            return TRUE;
        case EM_CANUNDO:
            return state->canUndo;
        case EM_EMPTYUNDOBUFFER:
            state->canUndo = state->typing = false;
            return 0;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

}  // namespace

LRESULT CALLBACK EditControlProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return DispatchControlMessage<EditState>(hwnd, message, wParam, lParam, HandleEditMessage);
}

}  // namespace layer
