// org.a11y.atspi.Text and EditableText for a single-line edit box. The text is
// the program's ANSI text: one character per byte, so offsets are byte indexes,
// and it crosses the bus as UTF-8.
#include "platform/common/ansi_text.h"
#include "platform/oleacc/atspi_interfaces.h"
#include "platform/oleacc/deferred_work.h"
#include "platform/oleacc/window_text.h"

#include <string>

namespace layer {
namespace {

// Windows' granularities, as AT-SPI2 numbers them for GetStringAtOffset.
constexpr uint32_t kGranularityChar = 0, kGranularityWord = 1;
// And the older boundaries of GetTextAtOffset.
constexpr uint32_t kBoundaryChar = 0, kBoundaryWordStart = 1, kBoundaryWordEnd = 2;

int Length(const std::string& text) { return static_cast<int>(text.size()); }

int Clamp(int offset, const std::string& text) {
    return offset < 0 ? 0 : (offset > Length(text) ? Length(text) : offset);
}

// The range [start, end) of text that the offset lies in: a character, a word
// with the blanks after it, or (a single line) the whole text.
void RangeAt(const std::string& text, int offset, bool character, bool word, int* start, int* end) {
    offset = Clamp(offset, text);
    if (character) {
        *start = offset;
        *end = offset < Length(text) ? offset + 1 : offset;
    } else if (word) {
        int s = offset, e = offset;
        while (s > 0 && !(text[s - 1] == ' ' && (s >= Length(text) || text[s] != ' '))) --s;
        while (e < Length(text) && text[e] != ' ') ++e;
        while (e < Length(text) && text[e] == ' ') ++e;
        *start = s;
        *end = e;
    } else {
        *start = 0;
        *end = Length(text);
    }
}

int ReplyRange(sd_bus_message* call, const std::string& text, int start, int end) {
    return sd_bus_reply_method_return(call, "sii", Utf8FromAnsi(text.substr(start, end - start)).c_str(), start,
                                      end);
}

DWORD Selection(HWND hwnd, int* start, int* end) {
    DWORD s = 0, e = 0;
    SendMessageA(hwnd, EM_GETSEL, reinterpret_cast<WPARAM>(&s), reinterpret_cast<LPARAM>(&e));
    *start = static_cast<int>(s);
    *end = static_cast<int>(e);
    return e;
}

int GetCharacterCount(sd_bus*, const char* path, const char*, const char*, sd_bus_message* reply, void*,
                      sd_bus_error*) {
    return sd_bus_message_append(reply, "i", Length(WindowTextOf(NodeOfPath(path))));
}

// With a selection, its end stands for the caret: the edit reports the selection in order.
int GetCaretOffset(sd_bus*, const char* path, const char*, const char*, sd_bus_message* reply, void*,
                   sd_bus_error*) {
    int start = 0, end = 0;
    Selection(NodeOfPath(path), &start, &end);
    return sd_bus_message_append(reply, "i", end);
}

int GetText(sd_bus_message* call, void*, sd_bus_error*) {
    int start = 0, end = 0;
    int r = sd_bus_message_read(call, "ii", &start, &end);
    if (r < 0) return r;
    const std::string text = WindowTextOf(NodeOf(call));
    start = Clamp(start, text);
    end = end < 0 ? Length(text) : Clamp(end, text);
    if (end < start) end = start;
    return sd_bus_reply_method_return(call, "s", Utf8FromAnsi(text.substr(start, end - start)).c_str());
}

int GetCharacterAtOffset(sd_bus_message* call, void*, sd_bus_error*) {
    int offset = 0;
    int r = sd_bus_message_read(call, "i", &offset);
    if (r < 0) return r;
    const std::string text = WindowTextOf(NodeOf(call));
    const int character = offset >= 0 && offset < Length(text)
                              ? static_cast<int>(UnicodeFromAnsi(static_cast<unsigned char>(text[offset])))
                              : 0;
    return sd_bus_reply_method_return(call, "i", character);
}

int GetStringAtOffset(sd_bus_message* call, void*, sd_bus_error*) {
    int offset = 0;
    uint32_t granularity = 0;
    int r = sd_bus_message_read(call, "iu", &offset, &granularity);
    if (r < 0) return r;
    const std::string text = WindowTextOf(NodeOf(call));
    int start = 0, end = 0;
    RangeAt(text, offset, granularity == kGranularityChar, granularity == kGranularityWord, &start, &end);
    return ReplyRange(call, text, start, end);
}

int GetTextAtOffset(sd_bus_message* call, void*, sd_bus_error*) {
    int offset = 0;
    uint32_t boundary = 0;
    int r = sd_bus_message_read(call, "iu", &offset, &boundary);
    if (r < 0) return r;
    const std::string text = WindowTextOf(NodeOf(call));
    int start = 0, end = 0;
    RangeAt(text, offset, boundary == kBoundaryChar, boundary == kBoundaryWordStart || boundary == kBoundaryWordEnd,
            &start, &end);
    return ReplyRange(call, text, start, end);
}

int GetNSelections(sd_bus_message* call, void*, sd_bus_error*) {
    int start = 0, end = 0;
    Selection(NodeOf(call), &start, &end);
    return sd_bus_reply_method_return(call, "i", start != end ? 1 : 0);
}

int GetSelection(sd_bus_message* call, void*, sd_bus_error*) {
    int index = 0, start = 0, end = 0;
    int r = sd_bus_message_read(call, "i", &index);
    if (r < 0) return r;
    Selection(NodeOf(call), &start, &end);
    if (index != 0 || start == end) start = end = 0;
    return sd_bus_reply_method_return(call, "ii", start, end);
}

// Selecting and moving the caret are the edit's own EM_SETSEL, done from the message loop.
int SelectLater(sd_bus_message* call, int start, int end) {
    HWND hwnd = NodeOf(call);
    Defer([hwnd, start, end] {
        if (IsOwnWindow(hwnd)) SendMessageA(hwnd, EM_SETSEL, start, end);
    });
    return sd_bus_reply_method_return(call, "b", 1);
}

int SetCaretOffset(sd_bus_message* call, void*, sd_bus_error*) {
    int offset = 0;
    int r = sd_bus_message_read(call, "i", &offset);
    return r < 0 ? r : SelectLater(call, offset, offset);
}

int SetSelection(sd_bus_message* call, void*, sd_bus_error*) {
    int index = 0, start = 0, end = 0;
    int r = sd_bus_message_read(call, "iii", &index, &start, &end);
    if (r < 0) return r;
    if (index != 0) return sd_bus_reply_method_return(call, "b", 0);
    return SelectLater(call, start, end);
}

int AddSelection(sd_bus_message* call, void*, sd_bus_error*) {
    int start = 0, end = 0;
    int r = sd_bus_message_read(call, "ii", &start, &end);
    return r < 0 ? r : SelectLater(call, start, end);
}

int RemoveSelection(sd_bus_message* call, void*, sd_bus_error*) { return SelectLater(call, -1, 0); }

const sd_bus_vtable kTextVtable[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_PROPERTY("CharacterCount", "i", GetCharacterCount, 0, 0),
    SD_BUS_PROPERTY("CaretOffset", "i", GetCaretOffset, 0, 0),
    SD_BUS_METHOD("GetText", "ii", "s", GetText, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("SetCaretOffset", "i", "b", SetCaretOffset, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("GetCharacterAtOffset", "i", "i", GetCharacterAtOffset, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("GetStringAtOffset", "iu", "sii", GetStringAtOffset, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("GetTextAtOffset", "iu", "sii", GetTextAtOffset, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("GetNSelections", "", "i", GetNSelections, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("GetSelection", "i", "ii", GetSelection, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("AddSelection", "ii", "b", AddSelection, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("RemoveSelection", "i", "b", RemoveSelection, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("SetSelection", "iii", "b", SetSelection, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_VTABLE_END,
};

// A person could type here: shown, enabled and not read-only.
bool Editable(HWND hwnd) {
    return hwnd && IsWindowVisible(hwnd) && IsWindowEnabled(hwnd) && !(GetWindowLongA(hwnd, GWL_STYLE) & ES_READONLY);
}

// The new text is set as the program sets it (WM_SETTEXT), from the message loop.
int ReplaceTextLater(sd_bus_message* call, std::string text) {
    HWND hwnd = NodeOf(call);
    if (!Editable(hwnd)) return sd_bus_reply_method_return(call, "b", 0);
    Defer([hwnd, text] {
        if (IsOwnWindow(hwnd)) SendMessageA(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
    });
    return sd_bus_reply_method_return(call, "b", 1);
}

int SetTextContents(sd_bus_message* call, void*, sd_bus_error*) {
    const char* utf8 = nullptr;
    int r = sd_bus_message_read(call, "s", &utf8);
    return r < 0 ? r : ReplaceTextLater(call, AnsiFromUtf8(utf8));
}

int InsertText(sd_bus_message* call, void*, sd_bus_error*) {
    int position = 0, length = 0;
    const char* utf8 = nullptr;
    int r = sd_bus_message_read(call, "isi", &position, &utf8, &length);
    if (r < 0) return r;
    std::string text = WindowTextOf(NodeOf(call));
    std::string insert = AnsiFromUtf8(utf8);
    if (length >= 0 && length < Length(insert)) insert.resize(length);
    text.insert(Clamp(position, text), insert);
    return ReplaceTextLater(call, text);
}

int DeleteText(sd_bus_message* call, void*, sd_bus_error*) {
    int start = 0, end = 0;
    int r = sd_bus_message_read(call, "ii", &start, &end);
    if (r < 0) return r;
    std::string text = WindowTextOf(NodeOf(call));
    start = Clamp(start, text);
    end = end < 0 ? Length(text) : Clamp(end, text);
    if (end > start) text.erase(start, end - start);
    return ReplaceTextLater(call, text);
}

const sd_bus_vtable kEditableTextVtable[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_METHOD("SetTextContents", "s", "b", SetTextContents, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("InsertText", "isi", "b", InsertText, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("DeleteText", "ii", "b", DeleteText, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_VTABLE_END,
};

}  // namespace

int AddTextVtables(sd_bus* bus) {
    int r = AddInterfaceVtable(bus, kTextInterface, kTextVtable);
    return r < 0 ? r : AddInterfaceVtable(bus, kEditableTextInterface, kEditableTextVtable);
}

}  // namespace layer
