#include "tools/progman/desktop_text.h"

#include <cstring>
#include <initializer_list>
#include <utility>

namespace {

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
