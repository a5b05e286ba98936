/*
 * Converts between UTF-8 and Latin-1, where each byte is the code point of the same value.
 */
#include "platform/display/x11_latin1.h"

#include "platform/common/ansi_text.h"

namespace layer {

std::string Latin1FromUtf8(std::string_view utf8) {
    std::string out;
    for (size_t pos = 0; pos < utf8.size();) {
        const long c = NextUtf8(utf8, &pos);
        out += c >= 0 && c <= 0xFF ? char(c) : '?';
    }
    return out;
}

std::string Utf8FromLatin1(std::string_view latin1) {
    std::string out;
    // Byte 0xE9 becomes U+00E9, two bytes in UTF-8.
    for (unsigned char c : latin1) AppendUtf8(&out, c);
    return out;
}

bool FitsLatin1(std::string_view utf8) {
    for (size_t pos = 0; pos < utf8.size();) {
        const long c = NextUtf8(utf8, &pos);
        // Rejects exactly the characters that Latin1FromUtf8 would turn into '?'; empty text fits.
        if (c < 0 || c > 0xFF) return false;
    }
    return true;
}

}  // namespace layer
