// The clipboard calls. A process opens the clipboard for one window at a time; what it
// sees while open is what the store held when it opened, with its own changes, and
// those changes reach the store, and so other programs, when it closes.
#include "platform/user32/clipboard/clipboard_store.h"
#include "platform/user32/clipboard/clipboard_text.h"

#include <vector>

namespace layer {
namespace {

struct OpenClipboardState {
    bool open = false;
    HWND opener = nullptr;
    bool changed = false;
    ClipboardContents contents;
    std::vector<HGLOBAL> handedOut;  // GetClipboardData's blocks, the clipboard's until it closes
};

OpenClipboardState& Clip() {
    static OpenClipboardState state;
    return state;
}

void FreeHandedOut() {
    for (HGLOBAL block : Clip().handedOut) GlobalFree(block);
    Clip().handedOut.clear();
}

bool RefuseUnlessOpen() {
    if (Clip().open) return false;
    SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
    return true;
}

// The bytes of a block given to SetClipboardData, or nothing when the handle is not one.
std::optional<std::string> BlockBytes(HANDLE data) {
    SIZE_T size = GlobalSize(data);
    const char* bytes = static_cast<const char*>(GlobalLock(data));
    if (!bytes) return std::nullopt;
    std::string copy(bytes, size);
    GlobalUnlock(data);
    return copy;
}

}  // namespace
}  // namespace layer

using namespace layer;

BOOL WINAPI OpenClipboard(HWND owner) {
    OpenClipboardState& clip = Clip();
    if (owner && !IsWindow(owner)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    if (clip.open) {
        if (clip.opener == owner) return TRUE;
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    clip.open = true;
    clip.opener = owner;
    clip.changed = false;
    clip.contents = ActiveClipboardStore().Read();
    return TRUE;
}

BOOL WINAPI CloseClipboard(void) {
    if (RefuseUnlessOpen()) return FALSE;
    OpenClipboardState& clip = Clip();
    FreeHandedOut();
    clip.open = false;
    clip.opener = nullptr;
    if (clip.changed && !ActiveClipboardStore().Publish(clip.contents)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    return TRUE;
}

BOOL WINAPI EmptyClipboard(void) {
    if (RefuseUnlessOpen()) return FALSE;
    OpenClipboardState& clip = Clip();
    FreeHandedOut();
    clip.contents = ClipboardContents{};
    clip.changed = true;
    return TRUE;
}

HANDLE WINAPI SetClipboardData(UINT format, HANDLE data) {
    if (RefuseUnlessOpen()) return nullptr;
    // Rendering on request is not offered: a format comes with its data or not at all.
    if (!data || format == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    std::optional<std::string> bytes = BlockBytes(data);
    if (!bytes) return nullptr;
    OpenClipboardState& clip = Clip();
    if (IsTextFormat(format)) {
        *bytes = TerminatedText(format, *bytes);
        if (!clip.contents.formats.count(clip.contents.textSource)) clip.contents.textSource = format;
    }
    clip.contents.formats[format] = *bytes;
    clip.changed = true;
    GlobalFree(data);  // the clipboard owns the block now; its copy is what stays
    return data;
}

HANDLE WINAPI GetClipboardData(UINT format) {
    if (RefuseUnlessOpen()) return nullptr;
    OpenClipboardState& clip = Clip();
    std::optional<std::string> bytes = ClipboardBytes(clip.contents, format);
    if (!bytes) return nullptr;
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes->size());
    char* target = static_cast<char*>(GlobalLock(block));
    if (!target) return nullptr;
    bytes->copy(target, bytes->size());
    GlobalUnlock(block);
    clip.handedOut.push_back(block);
    return block;
}

BOOL WINAPI IsClipboardFormatAvailable(UINT format) {
    OpenClipboardState& clip = Clip();
    return ClipboardHas(clip.open ? clip.contents : ActiveClipboardStore().Read(), format);
}
