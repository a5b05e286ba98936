#include "tools/progman/desktop_text.h"

#include <cerrno>
#include <cstring>
#include <iconv.h>
#include <initializer_list>
#include <utility>

namespace {

// Converts with iconv, one character at a time past anything it cannot take.
std::string Convert(const char* to, const char* from, const std::string& text) {
    iconv_t converter = iconv_open(to, from);
    if (converter == reinterpret_cast<iconv_t>(-1)) return text;
    std::string result;
    char* in = const_cast<char*>(text.data());
    size_t inLeft = text.size();
    char buffer[256];
    while (inLeft > 0) {
        char* out = buffer;
        size_t outLeft = sizeof buffer;
        size_t done = iconv(converter, &in, &inLeft, &out, &outLeft);
        result.append(buffer, out);
        if (done != static_cast<size_t>(-1) || errno == E2BIG) continue;
        // An undefined or unrepresentable character: skip its bytes (a UTF-8 sequence whole).
        size_t skip = 1;
        if (strcmp(from, "UTF-8") == 0)
            while (skip < inLeft && (static_cast<unsigned char>(in[skip]) & 0xC0) == 0x80) ++skip;
        in += skip;
        inLeft -= skip;
        result += '?';
    }
    iconv_close(converter);
    return result;
}

// Each character of the table replaced by its text; any other control character, which neither
// a desktop entry nor XML may hold, becomes a blank.
std::string Escaped(const std::string& text, std::initializer_list<std::pair<char, const char*>> table) {
    std::string result;
    for (char c : text) {
        const char* replacement = nullptr;
        for (const auto& [from, to] : table)
            if (c == from) replacement = to;
        if (replacement) result += replacement;
        else if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) result += ' ';
        else result += c;
    }
    return result;
}

}  // namespace

std::string AnsiToUtf8(const std::string& ansi) { return Convert("UTF-8", "CP1252", ansi); }

std::string Utf8ToAnsi(const std::string& utf8) { return Convert("CP1252", "UTF-8", utf8); }

std::string DesktopString(const std::string& utf8) {
    return Escaped(utf8, {{'\\', "\\\\"}, {'\n', "\\n"}, {'\t', "\\t"}, {'\r', "\\r"}});
}

std::string ExecArgument(const std::string& utf8) {
    bool quote = utf8.empty() || utf8.find_first_of(" \t\n\"'\\><~|&;$*?#()`") != std::string::npos;
    std::string result = quote ? "\"" : "";
    for (char c : utf8) {
        if (quote && c && strchr("\"`$\\", c)) result += '\\';
        result += c;
        if (c == '%') result += '%';
    }
    return quote ? result + "\"" : result;
}

std::string XmlText(const std::string& utf8) {
    return Escaped(utf8, {{'&', "&amp;"}, {'<', "&lt;"}, {'>', "&gt;"}, {'"', "&quot;"}, {'\'', "&apos;"}});
}
