// What changes a single-line edit's text or hands it on: replacing the selection with
// typed, pasted or a program's text, the clipboard commands, undo and the context menu.
#pragma once

#include "platform/user32/controls/edit_view.h"

#include <string>

namespace layer {

enum class EditSource {
    Typed,    // refused whole when it does not fit, and joined to the typing before it for undo
    Pasted,   // cut at its first line break, then to what fits
    Program,  // EM_REPLACESEL: cut to what fits
};

// ES_READONLY: the text can be selected and copied, not changed.
bool IsReadOnly(HWND hwnd);
// The text as the window keeps it, so GetWindowTextA and other processes read it.
void StoreText(HWND hwnd, const std::string& text);
// EN_UPDATE, the repaint, then EN_CHANGE, as after every change of the text.
void AnnounceChange(HWND hwnd);
// Sets the selection (the caret at its caret end), scrolls to the caret and repaints.
void SetSelection(HWND hwnd, EditState* state, int anchor, int caret);
// Replaces the selection with insert and leaves the caret after it; a text too long for the
// limit (or, without ES_AUTOHSCROLL, the width) tells the parent EN_MAXTEXT.
void ReplaceSelection(HWND hwnd, EditState* state, std::string insert, EditSource source, bool undoable = true);
// Text from outside the program (the clipboard's) inserted as a person pastes it.
void PasteText(HWND hwnd, EditState* state, const std::string& text);

void CopySelection(HWND hwnd, const EditState* state);
void CutSelection(HWND hwnd, EditState* state);
void PasteClipboard(HWND hwnd, EditState* state);
// The desktop's convention for a middle click: its primary selection pasted at the caret.
void PastePrimarySelection(HWND hwnd, EditState* state);
void ClearSelection(HWND hwnd, EditState* state);
// Swaps the text with the one before the last change; nothing when there is none.
void UndoEdit(HWND hwnd, EditState* state);

// The right-click menu at a point on the screen: Undo, Cut, Copy, Paste, Delete, Select All.
void ShowEditMenu(HWND hwnd, EditState* state, POINT screen);

}  // namespace layer
