#include "platform/common/atomic_file.h"

#include "platform/common/write_all.h"

#include <atomic>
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

namespace {

// A new file of this writer's own beside path, made exclusively: two writers (processes or
// threads) never share one, and none is opened through a link planted in its place.
int CreateTemporary(const std::string& path, mode_t mode, std::string* temporary) {
    static std::atomic<unsigned> next{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        *temporary = path + "." + std::to_string(getpid()) + "-" + std::to_string(next++) + kAtomicWriteSuffix;
        int fd = open(temporary->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode);
        if (fd >= 0 || errno != EEXIST) return fd;  // EEXIST: left by an ended process of the same pid
    }
    return -1;
}

}  // namespace

bool WriteFileAtomically(const std::string& path, const std::string& text, mode_t mode, Durability durability) {
    std::string temporary;
    int fd = CreateTemporary(path, mode, &temporary);
    if (fd < 0) return false;
    // Synced, the data reaches the disk before the name does, and the name before this returns.
    const bool synced = durability == Durability::Synced;
    bool ok = WriteAll(fd, text.data(), text.size()) == 0 && (!synced || fsync(fd) == 0);
    ok = close(fd) == 0 && ok;
    if (ok && rename(temporary.c_str(), path.c_str()) == 0) return !synced || SyncFolderOf(path);
    unlink(temporary.c_str());
    return false;
}

}  // namespace layer
