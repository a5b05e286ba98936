// A help or readme file of the product, as the viewer shows it: lines of text.
#pragma once

#include <string>
#include <vector>

// Reads the file at the Windows path into lines (CR LF or LF ends a line, tabs
// become spaces). False when it cannot be read or is larger than the viewer takes.
bool ReadHelpDocument(const std::string& windowsPath, std::vector<std::string>* lines);

// The file's name without its folder, for the caption.
std::string DocumentName(const std::string& windowsPath);
