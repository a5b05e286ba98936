/*
 * Opens the folder itself first, so that O_NOFOLLOW can refuse a link in the folder's place, then
 * lists it through that descriptor and skips "." and "..".
 */
#include "platform/common/folder_entries.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

namespace layer {

std::vector<std::string> FolderEntries(const std::string& folder, FolderLink link) {
    std::vector<std::string> names;
    const int noFollow = link == FolderLink::Refuse ? O_NOFOLLOW : 0;
    // An empty folder name lists "/".
    int fd = open(folder.empty() ? "/" : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | noFollow);
    // When fdopendir succeeds, the stream owns fd and closedir closes it; when it fails, fd must
    // be closed here.
    DIR* dir = fd >= 0 ? fdopendir(fd) : nullptr;
    if (!dir) {
        if (fd >= 0) close(fd);
        return names;
    }
    while (const dirent* item = readdir(dir)) {
        std::string name = item->d_name;
        if (name != "." && name != "..") names.push_back(name);
    }
    closedir(dir);
    return names;
}

}  // namespace layer
