#include "platform/common/ansi_text.h"

namespace layer {

namespace {

// Windows-1252 0x80..0x9F; the rest of the code page is Latin-1.
constexpr char16_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Latin Extended-A (U+0100..U+017F) by its letter without marks; '?' where there is none.
// The characters the code page holds exactly never reach this table.
constexpr char kLatinExtendedA[] =
    "AaAaAaCcCcCcCcDd"
    "DdEeEeEeEeEeGgGg"
    "GgGgHhHhIiIiIiIi"
    "Ii??JjKkkLlLlLlL"
    "lLlNnNnNnnNnOoOo"
    "Oo??RrRrRrSsSsSs"
    "??TtTtTtUuUuUuUu"
    "UuUuWwYy?ZzZz???";

char BestFit(char32_t c) {
    if (c >= 0x0100 && c <= 0x017F) return kLatinExtendedA[c - 0x0100];
    if (c >= 0xFF01 && c <= 0xFF5E) return static_cast<char>(c - 0xFF01 + '!');  // full-width forms
    switch (c) {
    case 0x2010: case 0x2011: case 0x2012: case 0x2212: return '-';
    case 0x2032: return '\'';
    case 0x2033: return '"';
    case 0x2044: return '/';
    case 0x2215: return '/';
    case 0x2216: return '\\';
    case 0x2236: return ':';
    case 0x2000: case 0x2001: case 0x2002: case 0x2003: case 0x2004: case 0x2005: case 0x2006:
    case 0x2008: case 0x2009: case 0x200A: case 0x3000: return ' ';
    default: return '?';
    }
}

// The ANSI byte of a character, or -1 when the code page has no such character.
int ExactAnsiFromUnicode(char32_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<int>(c);
    for (int i = 0; i < 32; ++i)
        if (kHigh[i] == c) return 0x80 + i;
    return -1;
}

// Reads one character at *i and moves past it: a surrogate pair whole, a lone surrogate as U+FFFD.
char32_t NextUtf16(std::u16string_view utf16, size_t* i) {
    const char32_t c = utf16[(*i)++];
    if (c < 0xD800 || c > 0xDFFF) return c;
    if (c <= 0xDBFF && *i < utf16.size() && utf16[*i] >= 0xDC00 && utf16[*i] <= 0xDFFF)
        return 0x10000 + ((c - 0xD800) << 10) + (utf16[(*i)++] - 0xDC00);
    return 0xFFFD;
}

}  // namespace

char32_t UnicodeFromAnsi(unsigned char c) { return c >= 0x80 && c < 0xA0 ? kHigh[c - 0x80] : c; }

char AnsiFromUnicode(char32_t c) {
    const int exact = ExactAnsiFromUnicode(c);
    return exact >= 0 ? static_cast<char>(exact) : BestFit(c);
}

void AppendUtf8(std::string* out, char32_t c) {
    if (c < 0x80) {
        *out += static_cast<char>(c);
    } else if (c < 0x800) {
        *out += static_cast<char>(0xC0 | (c >> 6));
        *out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        *out += static_cast<char>(0xE0 | (c >> 12));
        *out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        *out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        *out += static_cast<char>(0xF0 | (c >> 18));
        *out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        *out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        *out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

long NextUtf8(std::string_view utf8, size_t* pos) {
    const size_t at = *pos;
    const unsigned char lead = static_cast<unsigned char>(utf8[at]);
    ++*pos;
    if (lead < 0x80) return lead;
    int more;
    char32_t c;
    char32_t least;
    if (lead >= 0xC2 && lead <= 0xDF) { more = 1; c = lead & 0x1F; least = 0x80; }
    else if (lead >= 0xE0 && lead <= 0xEF) { more = 2; c = lead & 0x0F; least = 0x800; }
    else if (lead >= 0xF0 && lead <= 0xF4) { more = 3; c = lead & 0x07; least = 0x10000; }
    else return -1;
    if (utf8.size() - at - 1 < static_cast<size_t>(more)) return -1;
    for (int i = 1; i <= more; ++i) {
        const unsigned char next = static_cast<unsigned char>(utf8[at + i]);
        if ((next & 0xC0) != 0x80) return -1;
        c = (c << 6) | (next & 0x3F);
    }
    if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return -1;
    *pos = at + 1 + more;
    return static_cast<long>(c);
}

bool IsValidUtf8(std::string_view text) {
    for (size_t pos = 0; pos < text.size();)
        if (NextUtf8(text, &pos) < 0) return false;
    return true;
}

std::string Utf8FromAnsi(std::string_view ansi) {
    std::string out;
    out.reserve(ansi.size());
    for (char c : ansi) AppendUtf8(&out, UnicodeFromAnsi(static_cast<unsigned char>(c)));
    return out;
}

std::string AnsiFromUtf8(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (size_t pos = 0; pos < utf8.size();) {
        const long c = NextUtf8(utf8, &pos);
        out += c < 0 ? '?' : AnsiFromUnicode(static_cast<char32_t>(c));
    }
    return out;
}

std::u16string Utf16FromAnsi(std::string_view ansi) {
    std::u16string out;
    out.reserve(ansi.size());
    for (char c : ansi) out += static_cast<char16_t>(UnicodeFromAnsi(static_cast<unsigned char>(c)));
    return out;
}

std::string AnsiFromUtf16(std::u16string_view utf16) {
    std::string out;
    out.reserve(utf16.size());
    for (size_t i = 0; i < utf16.size();) out += AnsiFromUnicode(NextUtf16(utf16, &i));
    return out;
}

std::string Utf8FromUtf16(std::u16string_view utf16) {
    std::string out;
    out.reserve(utf16.size());
    for (size_t i = 0; i < utf16.size();) AppendUtf8(&out, NextUtf16(utf16, &i));
    return out;
}

std::u16string Utf16FromUtf8(std::string_view utf8) {
    std::u16string out;
    out.reserve(utf8.size());
    for (size_t pos = 0; pos < utf8.size();) {
        const long read = NextUtf8(utf8, &pos);
        const char32_t c = read < 0 ? 0xFFFD : char32_t(read);
        if (c < 0x10000) {
            out += char16_t(c);
        } else {
            out += char16_t(0xD800 + ((c - 0x10000) >> 10));
            out += char16_t(0xDC00 + ((c - 0x10000) & 0x3FF));
        }
    }
    return out;
}

}  // namespace layer
