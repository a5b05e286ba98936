// Putting bytes on the clipboard and reading them back, as a program does.
#pragma once

#include "platform/win32.h"

#include <cstring>
#include <string>

// Replaces the clipboard's contents with one format's bytes; false when a call failed.
inline bool PutOnClipboard(HWND owner, UINT format, const void* bytes, size_t size) {
    if (!OpenClipboard(owner)) return false;
    bool ok = EmptyClipboard() != FALSE;
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size);
    if (void* target = block ? GlobalLock(block) : nullptr) {
        std::memcpy(target, bytes, size);
        GlobalUnlock(block);
        ok = SetClipboardData(format, block) != nullptr && ok;
    } else {
        ok = false;
    }
    return CloseClipboard() && ok;
}

inline bool PutTextOnClipboard(HWND owner, const char* text) {
    return PutOnClipboard(owner, CF_TEXT, text, std::strlen(text) + 1);
}

// A format's bytes, up to GlobalSize; "<none>" when the clipboard has no such format.
inline std::string ClipboardBytes(HWND owner, UINT format) {
    std::string bytes = "<none>";
    if (!OpenClipboard(owner)) return "<not opened>";
    if (HANDLE block = GetClipboardData(format)) {
        if (const char* data = static_cast<const char*>(GlobalLock(block))) {
            bytes.assign(data, GlobalSize(block));
            GlobalUnlock(block);
        }
    }
    CloseClipboard();
    return bytes;
}

// CF_TEXT as a string, cut at its terminator.
inline std::string ClipboardText(HWND owner) {
    std::string bytes = ClipboardBytes(owner, CF_TEXT);
    return bytes.substr(0, bytes.find('\0'));
}
