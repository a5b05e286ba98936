// A single-line edit and the clipboard: copy, cut, paste, and the right-click menu.
#include "platform/user32/controls/edit_commands.h"
#include "platform/user32/clipboard/primary_selection.h"

#include <cstring>

namespace layer {
namespace {

// Clamps the selection to the text: a start past the end gives an empty string, and substr clamps
// the end, so "abc" with a selection of 1 to 5 gives "bc".
std::string SelectedText(HWND hwnd, const EditState* state) {
    const std::string text = StoredText(hwnd);
    const size_t start = static_cast<size_t>(state->SelectionStart());
    const size_t end = static_cast<size_t>(state->SelectionEnd());
    return start < text.size() ? text.substr(start, end - start) : std::string();
}

}  // namespace

void CopySelection(HWND hwnd, const EditState* state) {
    const std::string text = SelectedText(hwnd, state);
    // With nothing selected, or the clipboard held by another window, the clipboard is left as it
    // was.
    if (text.empty() || !OpenClipboard(hwnd)) return;
    // Emptying first drops every earlier format, so only this CF_TEXT remains and the other text
    // formats are made from it.
    EmptyClipboard();
    // One byte more, for the terminator that c_str provides.
    if (HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1)) {
        if (char* bytes = static_cast<char*>(GlobalLock(block))) {
            std::memcpy(bytes, text.c_str(), text.size() + 1);
            GlobalUnlock(block);
            // On success the clipboard has taken the block; on failure it is still ours and freed
            // here.
            if (!SetClipboardData(CF_TEXT, block)) GlobalFree(block);
        } else {
            GlobalFree(block);
        }
    }
    CloseClipboard();
}

void CutSelection(HWND hwnd, EditState* state) {
    // A read-only edit neither copies nor clears on cut.
    if (IsReadOnly(hwnd)) return;
    CopySelection(hwnd, state);
    ClearSelection(hwnd, state);
}

void PasteClipboard(HWND hwnd, EditState* state) {
    if (IsReadOnly(hwnd) || !OpenClipboard(hwnd)) return;
    std::string text;
    // The block belongs to the clipboard until it closes, so the text is copied out first; strnlen
    // stops at the block's size if no terminator is found.
    if (HANDLE block = GetClipboardData(CF_TEXT)) {
        if (const char* bytes = static_cast<const char*>(GlobalLock(block))) {
            text.assign(bytes, strnlen(bytes, GlobalSize(block)));
            GlobalUnlock(block);
        }
    }
    // Closing before inserting means the clipboard is not held while PasteText notifies the
    // parent.
    CloseClipboard();
    PasteText(hwnd, state, text);
}

void PastePrimarySelection(HWND hwnd, EditState* state) {
    if (IsReadOnly(hwnd)) return;
    // With no primary selection to read, nothing is pasted.
    if (const std::optional<std::string> text = PrimarySelectionText()) PasteText(hwnd, state, *text);
}

void ShowEditMenu(HWND hwnd, EditState* state, POINT screen) {
    enum Command : UINT { kUndo = 1, kCut, kCopy, kPaste, kDelete, kSelectAll };
    const int length = static_cast<int>(StoredText(hwnd).size());
    const bool selection = state->anchor != state->caret;
    const bool writable = !IsReadOnly(hwnd);
    // Select All is greyed when the text is empty or already wholly selected.
    const bool everything = state->SelectionStart() == 0 && state->SelectionEnd() == length;
    struct Item {
        UINT command;
        const char* text;
        bool applies;
    };
    const Item items[] = {
        {kUndo, "&Undo", writable && state->canUndo},
        {0, nullptr, false},
        {kCut, "Cu&t", writable && selection},
        {kCopy, "&Copy", selection},
        {kPaste, "&Paste", writable && IsClipboardFormatAvailable(CF_TEXT)},
        {kDelete, "&Delete", writable && selection},
        {0, nullptr, false},
        {kSelectAll, "Select &All", length > 0 && !everything},
    };
    HMENU menu = CreatePopupMenu();
    if (!menu) return;
    for (const Item& item : items) {
        // Entries without text become separators.
        if (!item.text) AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
        else AppendMenuA(menu, MF_STRING | (item.applies ? MF_ENABLED : MF_GRAYED), item.command, item.text);
    }
    // TPM_RETURNCMD returns the chosen id instead of posting WM_COMMAND; a dismissed menu returns
    // 0, which no case matches, since the commands start at 1.
    const UINT chosen = static_cast<UINT>(
        TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD, screen.x, screen.y, 0, hwnd, nullptr));
    DestroyMenu(menu);
    // The menu ran messages of its own: the edit may be gone.
    if (!IsWindow(hwnd) || StateOf<EditState>(hwnd) != state) return;
    switch (chosen) {
        case kUndo: UndoEdit(hwnd, state); break;
        case kCut: CutSelection(hwnd, state); break;
        case kCopy: CopySelection(hwnd, state); break;
        case kPaste: PasteClipboard(hwnd, state); break;
        case kDelete: ClearSelection(hwnd, state); break;
        case kSelectAll: SetSelection(hwnd, state, 0, length); break;
    }
}

}  // namespace layer
