#include "platform/common/atomic_file.h"

#include <cerrno>
#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

namespace layer {

bool SyncFolderOf(const std::string& path) {
    size_t end = path.find_last_not_of('/');
    size_t slash = end == std::string::npos ? 0 : path.rfind('/', end);
    std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    // EINVAL: a file system that has nothing to sync for folders.
    bool ok = fsync(fd) == 0 || errno == EINVAL;
    close(fd);
    return ok;
}

bool WriteFileAtomically(const std::string& path, const std::string& text, mode_t mode, Durability durability) {
    const std::string temporary = path + kAtomicWriteSuffix;
    int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, mode);
    if (fd < 0) return false;
    // Synced, the data reaches the disk before the name does, and the name before this returns.
    const bool synced = durability == Durability::Synced;
    bool ok = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) && (!synced || fsync(fd) == 0);
    ok = close(fd) == 0 && ok;
    if (ok && rename(temporary.c_str(), path.c_str()) == 0) return !synced || SyncFolderOf(path);
    unlink(temporary.c_str());
    return false;
}

}  // namespace layer
