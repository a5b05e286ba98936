// The text formats Windows makes from one another: CF_TEXT, CF_OEMTEXT and CF_UNICODETEXT.
#pragma once

#include "platform/user32/clipboard/clipboard_store.h"

#include <optional>
#include <string>

namespace layer {

bool IsTextFormat(UINT format);
// The text of data set as format, cut at its terminator and given one again.
std::string TerminatedText(UINT format, const std::string& data);
// The bytes of format: as set, or for a text format made from the text that was set.
std::optional<std::string> ClipboardBytes(const ClipboardContents& contents, UINT format);
bool ClipboardHas(const ClipboardContents& contents, UINT format);

// The clipboard's text as the desktop shares it (UTF-8), or nothing when it holds no text.
std::optional<std::string> ClipboardUtf8(const ClipboardContents& contents);
// Contents holding the desktop's UTF-8 text, as Unicode text the other formats are made from.
ClipboardContents ClipboardOfUtf8(const std::string& utf8);

}  // namespace layer
