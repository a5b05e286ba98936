// Whether the desktop has an application for a document, asked as the desktop's
// own opener would decide: the document's MIME type, then that type's default.
#pragma once

#include <string>

namespace layer {

// True when the program `xdgMime` (xdg-mime's host path) names an application
// for the document at `hostPath`. Nothing reaches the terminal.
bool DesktopHandlesDocument(const std::string& xdgMime, const std::string& hostPath);

}  // namespace layer
