// Listing a host folder: the names it holds, "." and ".." left out.
#pragma once

#include <string>
#include <vector>

namespace layer {

// Whether a symbolic link in the folder's own place is listed (a path through a linked folder)
// or refused (a shared folder that another user could have replaced with a link).
enum class FolderLink { Follow, Refuse };

// The names in the folder, in the order the file system gives; none when it cannot be read.
std::vector<std::string> FolderEntries(const std::string& folder, FolderLink link = FolderLink::Follow);

}  // namespace layer
