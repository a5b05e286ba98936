// The one conversion between the layer's ANSI text (Windows-1252, what the A functions
// take) and Unicode, for every place where text leaves or enters the layer: file names,
// window titles, the desktop's files, command lines, the clipboard, keyboard input.
#pragma once

#include <string>
#include <string_view>

namespace layer {

// The Unicode character of an ANSI byte. The five bytes the code page leaves undefined
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) stand for the control characters of the same value, as
// Windows converts them.
char32_t UnicodeFromAnsi(unsigned char c);
// The ANSI byte Windows gives an ANSI program for a character: the exact one, else its
// best fit (`Ł` as `L`, a full-width `Ａ` as `A`), else '?'.
char AnsiFromUnicode(char32_t c);

std::string Utf8FromAnsi(std::string_view ansi);
// Characters outside the code page become their best fit or '?'; so does each byte of
// text that is not valid UTF-8.
std::string AnsiFromUtf8(std::string_view utf8);
std::u16string Utf16FromAnsi(std::string_view ansi);
// Characters outside the code page and lone surrogates become their best fit or '?'.
std::string AnsiFromUtf16(std::u16string_view utf16);
// The same Unicode text in the other form; a lone surrogate, or a byte that starts no valid
// UTF-8 sequence, becomes U+FFFD.
std::string Utf8FromUtf16(std::u16string_view utf16);
std::u16string Utf16FromUtf8(std::string_view utf8);

// Appends a character's UTF-8 bytes.
void AppendUtf8(std::string* out, char32_t c);
// Reads one UTF-8 character at *pos and moves past it. A byte that starts no valid
// sequence (overlong, surrogate, past U+10FFFF, cut short) gives -1 and moves one byte.
long NextUtf8(std::string_view utf8, size_t* pos);
// True when the text is valid UTF-8 throughout.
bool IsValidUtf8(std::string_view text);

}  // namespace layer
