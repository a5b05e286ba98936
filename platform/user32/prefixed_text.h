// Texts with '&' prefixes, as controls, menus and message boxes show them: a single '&'
// underlines the next character, the access key; "&&" stands for one '&'.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace layer {

struct PrefixedText {
    std::string shown;            // the text without its prefixes
    std::vector<int> underlined;  // positions in shown of the characters prefixed
};

PrefixedText ReadPrefixes(std::string_view text);
// The first underlined character in lower case, the one its access key types; 0 for none.
char AccessKeyOf(std::string_view text);

}  // namespace layer
