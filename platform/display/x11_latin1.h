// X's STRING type: Latin-1 text, what WM_NAME and old selection readers take.
#pragma once

#include <string>
#include <string_view>

namespace layer {

// Characters past U+00FF, and bytes that are not UTF-8, become '?'.
std::string Latin1FromUtf8(std::string_view utf8);
std::string Utf8FromLatin1(std::string_view latin1);
// True when Latin-1 holds every character of the text.
bool FitsLatin1(std::string_view utf8);

}  // namespace layer
