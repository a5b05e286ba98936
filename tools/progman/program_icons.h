// The icons of the prefix's programs in the user's hicolor icon theme, taken
// from the programs' own resources as PNG files.
#pragma once

#include "platform/user32/icon_image.h"
#include "tools/progman/desktop_folders.h"
#include "tools/progman/program_resources.h"

#include <string>
#include <vector>

// The pictures of the program's icon group chosen as below, one per size; none when absent.
std::vector<layer::IconImage> ProgramIconImages(const ProgramResources& resources, int index);

// Writes the icon as a PNG with its transparency, whole or not at all.
bool WriteIconPng(const layer::IconImage& icon, const std::string& path);

// Publishes the program's icon group chosen as the shell counts it (index n >= 0: the
// n-th group, named groups first in name order, then numbered ones in order; n < 0:
// the group numbered -n), each of its sizes as
// <dataHome>/icons/hicolor/<w>x<h>/apps/<name>.png, each file recorded in the theme's
// <tag>-icons.list. The icon name, or "" when the program carries no such group.
std::string PublishProgramIcon(const DesktopFolders& desktop, const std::string& programHostPath, int index);

// Removes the icons recorded as written for this prefix that none of its entries or file types
// names any more; nothing else in the theme is touched.
void SweepUnusedIcons(const DesktopFolders& desktop);
