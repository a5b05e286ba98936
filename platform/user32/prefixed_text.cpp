#include "platform/user32/prefixed_text.h"

#include <cctype>

namespace layer {

PrefixedText ReadPrefixes(std::string_view text) {
    PrefixedText read;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '&') {
            if (i + 1 >= text.size()) break;  // a prefix with nothing after it shows nothing
            if (text[i + 1] != '&') {
                read.underlined.push_back(static_cast<int>(read.shown.size()));
                continue;
            }
            ++i;
        }
        read.shown += text[i];
    }
    return read;
}

char AccessKeyOf(std::string_view text) {
    const PrefixedText read = ReadPrefixes(text);
    if (read.underlined.empty()) return 0;
    return static_cast<char>(std::tolower(static_cast<unsigned char>(read.shown[read.underlined.front()])));
}

}  // namespace layer
