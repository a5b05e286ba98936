// The OEM code page (437, the console's) as the clipboard gives CF_OEMTEXT: to and from the
// layer's ANSI text through Unicode.
#pragma once

#include <string>
#include <string_view>

namespace layer {

// A character the OEM page lacks becomes '?'.
std::string OemFromAnsi(std::string_view ansi);
// A character the ANSI page lacks becomes its best fit or '?', as AnsiFromUnicode gives it.
std::string AnsiFromOem(std::string_view oem);

}  // namespace layer
