// Text as the desktop's files want it: UTF-8, with the escapes of the Desktop
// Entry format and of XML. Windows texts arrive as ANSI and pass through the
// layer's one conversion (platform/common/ansi_text.h) first.
#pragma once

#include <string>

// A string value of a desktop entry: backslash, newline, tab and return escaped, other control
// characters made blanks.
std::string DesktopString(const std::string& utf8);
// One argument of an Exec line, quoted when it must be, '%' doubled; not yet a DesktopString.
std::string ExecArgument(const std::string& utf8);
// Text for XML character data or attribute values; control characters become blanks.
std::string XmlText(const std::string& utf8);
