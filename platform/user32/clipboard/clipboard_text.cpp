/*
 * Converts among the three text formats, so that a clipboard holding only the text first set can
 * still answer for the other two. Text is stored as set, after TerminatedText gives it exactly one
 * terminator, and textSource names the stored format the others are made from. ClipboardBytes
 * returns an exact match first and otherwise derives a text format through ANSI as the common
 * form. ClipboardHas answers in the same way, so a format it reports is one ClipboardBytes can
 * give. ClipboardUtf8 and ClipboardOfUtf8 carry that text to and from the desktop's UTF-8.
 */
#include "platform/user32/clipboard/clipboard_text.h"

#include "platform/common/ansi_text.h"
#include "platform/common/oem_text.h"

namespace layer {
namespace {

// Reads little-endian pairs, drops an odd last byte and cuts at the first null: "A\0B\0\0\0" gives
// three units, u"AB\0", and then u"AB"; with no null, find gives npos and the whole is kept.
std::u16string Utf16Of(const std::string& bytes) {
    std::u16string text(bytes.size() / 2, u'\0');
    for (size_t i = 0; i < text.size(); ++i)
        text[i] = static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                        static_cast<unsigned char>(bytes[2 * i + 1]) << 8);
    return text.substr(0, text.find(u'\0'));
}

std::string BytesOf(const std::u16string& text) {
    std::string bytes;
    for (char16_t c : text) {
        bytes += static_cast<char>(c & 0xFF);
        bytes += static_cast<char>(c >> 8);
    }
    // Adds a two-byte null, so u"A" becomes "A\0\0\0".
    return bytes + std::string(2, '\0');
}

// ANSI is the form every derivation goes through: Unicode and OEM text are converted, and CF_TEXT
// is only cut at its null.
std::string AnsiOf(UINT format, const std::string& data) {
    if (format == CF_UNICODETEXT) return AnsiFromUtf16(Utf16Of(data));
    std::string text = data.substr(0, data.find('\0'));
    return format == CF_OEMTEXT ? AnsiFromOem(text) : text;
}

}  // namespace

bool IsTextFormat(UINT format) { return format == CF_TEXT || format == CF_OEMTEXT || format == CF_UNICODETEXT; }

std::string TerminatedText(UINT format, const std::string& data) {
    // Cuts at the first null character and ends the text with a two-byte null; the other formats
    // are cut at the first null byte and end with one, so "ab" becomes "ab\0".
    if (format == CF_UNICODETEXT) return BytesOf(Utf16Of(data));
    return data.substr(0, data.find('\0')) + '\0';
}

std::optional<std::string> ClipboardBytes(const ClipboardContents& contents, UINT format) {
    auto exact = contents.formats.find(format);
    if (exact != contents.formats.end()) return exact->second;
    // A text format never set is made from the source: an OEM source asked for as Unicode goes
    // OEM, then ANSI, then UTF-16.
    auto source = contents.formats.find(contents.textSource);
    if (!IsTextFormat(format) || source == contents.formats.end()) return std::nullopt;
    if (format == CF_UNICODETEXT) return BytesOf(Utf16FromAnsi(AnsiOf(source->first, source->second)));
    std::string ansi = AnsiOf(source->first, source->second);
    return (format == CF_OEMTEXT ? OemFromAnsi(ansi) : ansi) + '\0';
}

std::optional<std::string> ClipboardUtf8(const ClipboardContents& contents) {
    // Goes through ClipboardBytes, so any text source yields UTF-8, not only Unicode text.
    const std::optional<std::string> bytes = ClipboardBytes(contents, CF_UNICODETEXT);
    if (!bytes) return std::nullopt;
    return Utf8FromUtf16(Utf16Of(*bytes));
}

ClipboardContents ClipboardOfUtf8(const std::string& utf8) {
    const std::u16string text = Utf16FromUtf8(utf8);
    ClipboardContents contents;
    // A null inside the desktop's text ends the Unicode text there.
    contents.formats[CF_UNICODETEXT] = BytesOf(text.substr(0, text.find(u'\0')));
    contents.textSource = CF_UNICODETEXT;
    return contents;
}

bool ClipboardHas(const ClipboardContents& contents, UINT format) {
    return contents.formats.count(format) ||
           (IsTextFormat(format) && contents.formats.count(contents.textSource));
}

}  // namespace layer
