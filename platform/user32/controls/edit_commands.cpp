// Changing a single-line edit's text: replacement of the selection, and undo.
#include "platform/user32/controls/edit_commands.h"
#include "platform/user32/clipboard/primary_selection.h"
#include "platform/user32/win_events.h"

#include <algorithm>

namespace layer {
namespace {

// Whether the text fits within the visible width, which binds only without ES_AUTOHSCROLL.
bool FitsWidth(HWND hwnd, const EditState* state, const std::string& text) {
    // With ES_AUTOHSCROLL the text can scroll, so width never limits it.
    if (GetWindowLongA(hwnd, GWL_STYLE) & ES_AUTOHSCROLL) return true;
    const RECT area = EditTextArea(hwnd);
    return EditMeasure(hwnd, state).Width(text, 0, static_cast<int>(text.size())) <= area.right - area.left;
}

void RememberForUndo(EditState* state, const std::string& before, EditSource source) {
    // A run of typing counts as one undo step: undoText keeps the text from before the first typed
    // character, so typing "a" and then "b" into "" still undoes back to "".
    const bool joinsTyping = source == EditSource::Typed && state->typing && state->canUndo;
    if (!joinsTyping) state->undoText = before;
    state->canUndo = true;
    // Any edit that is not typed ends the run, so the next typed character starts a new step.
    state->typing = source == EditSource::Typed;
}

}  // namespace

bool IsReadOnly(HWND hwnd) { return (GetWindowLongA(hwnd, GWL_STYLE) & ES_READONLY) != 0; }

void StoreText(HWND hwnd, const std::string& text) {
    // Calls DefWindowProcA directly, so the edit's own window procedure does not see this
    // WM_SETTEXT.
    DefWindowProcA(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

// EN_UPDATE comes before the repaint is queued and EN_CHANGE after it.
void AnnounceChange(HWND hwnd) {
    RaiseWinEvent(kEventObjectValueChange, hwnd);
    NotifyParent(hwnd, EN_UPDATE);
    InvalidateRect(hwnd, nullptr, TRUE);
    NotifyParent(hwnd, EN_CHANGE);
}

// Every change of the selection passes here. A selection made is offered to the desktop as
// its primary selection.
void SetSelection(HWND hwnd, EditState* state, int anchor, int caret) {
    const bool changed = anchor != state->anchor || caret != state->caret;
    state->anchor = anchor;
    state->caret = caret;
    // Only a new, non-empty selection is offered, so moving the caret alone leaves the desktop's
    // primary selection as it was.
    if (changed && anchor != caret) {
        const std::string text = StoredText(hwnd);
        const size_t start = std::min<size_t>(state->SelectionStart(), text.size());
        OfferPrimarySelection(text.substr(start, std::min<size_t>(state->SelectionEnd(), text.size()) - start));
    }
    // Every selection change scrolls the caret into view and repaints.
    ScrollToCaret(hwnd, state, StoredText(hwnd));
    InvalidateRect(hwnd, nullptr, TRUE);
    RaiseWinEvent(kEventObjectLocationChange, hwnd, kObjectCaret);
}

void ReplaceSelection(HWND hwnd, EditState* state, std::string insert, EditSource source, bool undoable) {
    const std::string text = StoredText(hwnd);
    const int length = static_cast<int>(text.size());
    // Clamped, so a selection past the end of the text inserts at the end.
    const int start = state->SelectionStart() < length ? state->SelectionStart() : length;
    const int end = state->SelectionEnd() < length ? state->SelectionEnd() : length;
    const std::string before = text.substr(0, start);
    const std::string after = text.substr(end);

    bool cut = false;
    // Pasted or program text is shortened to fit, first by the limit and then by width; a typed
    // insertion is taken whole or not at all.
    if (source != EditSource::Typed) {
        // With a limit of 10, 8 bytes kept around the selection and an insert of "abcd", room is 2
        // and "ab" goes in.
        const long long room = state->limit - static_cast<long long>(before.size() + after.size());
        if (static_cast<long long>(insert.size()) > room) {
            insert.resize(room > 0 ? static_cast<size_t>(room) : 0);
            cut = true;
        }
        // Drops one byte at a time until the whole line fits the visible width.
        while (!insert.empty() && !FitsWidth(hwnd, state, before + insert + after)) {
            insert.pop_back();
            cut = true;
        }
    } else if (static_cast<long long>(before.size() + insert.size() + after.size()) > state->limit ||
               !FitsWidth(hwnd, state, before + insert + after)) {
        cut = true;
        insert.clear();
    }
    // The parent hears EN_MAXTEXT whenever anything was cut, including a typed character refused
    // whole.
    if (cut) NotifyParent(hwnd, EN_MAXTEXT);
    // Deleting a selection is a change even when nothing is inserted.
    const bool changes = start != end || !insert.empty();
    // A refused insertion is still announced as a change attempted, as Windows does.
    if (!changes && !cut) return;
    if (changes) {
        if (undoable) RememberForUndo(state, text, source);
        StoreText(hwnd, before + insert + after);
        // The caret lands just after the inserted text, with nothing selected.
        SetSelection(hwnd, state, start + static_cast<int>(insert.size()), start + static_cast<int>(insert.size()));
    }
    AnnounceChange(hwnd);
}

void PasteText(HWND hwnd, EditState* state, const std::string& text) {
    if (IsReadOnly(hwnd)) return;
    // A single line takes the first line of what is pasted.
    ReplaceSelection(hwnd, state, text.substr(0, text.find_first_of("\r\n")), EditSource::Pasted);
}

void ClearSelection(HWND hwnd, EditState* state) {
    // Nothing selected means nothing to clear.
    if (IsReadOnly(hwnd) || state->anchor == state->caret) return;
    ReplaceSelection(hwnd, state, std::string(), EditSource::Program);
}

void UndoEdit(HWND hwnd, EditState* state) {
    if (!state->canUndo || IsReadOnly(hwnd)) return;
    const std::string current = StoredText(hwnd);
    const std::string restored = state->undoText;
    // The current text is kept as the next undo text, so a second undo redoes the first.
    state->undoText = current;
    state->typing = false;
    // What comes back is selected: the part of the restored text that differs.
    size_t prefix = 0;
    while (prefix < current.size() && prefix < restored.size() && current[prefix] == restored[prefix]) ++prefix;
    // The suffix is bounded so that it never overlaps the common prefix in either string.
    size_t suffix = 0;
    while (suffix < current.size() - prefix && suffix < restored.size() - prefix &&
           current[current.size() - 1 - suffix] == restored[restored.size() - 1 - suffix])
        ++suffix;
    StoreText(hwnd, restored);
    // For current "abcd" and restored "abXYcd", the prefix is 2 and the suffix 2, so "XY" at 2 to
    // 4 is selected; restoring a shorter text leaves only a caret.
    SetSelection(hwnd, state, static_cast<int>(prefix), static_cast<int>(restored.size() - suffix));
    AnnounceChange(hwnd);
}

}  // namespace layer
