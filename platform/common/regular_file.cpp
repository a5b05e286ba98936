/*
 * Opens the name without following a link and without blocking on a FIFO. It accepts only a
 * regular file whose size fits maxBytes, then reads it whole in 16 KiB chunks.
 */
#include "platform/common/regular_file.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace layer {

bool ReadRegularFile(int folderFd, const std::string& name, std::size_t maxBytes, std::string* text) {
    int fd = openat(folderFd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat info;
    bool ok = fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && static_cast<std::size_t>(info.st_size) <= maxBytes;
    // text is cleared before any read, so on a false return it may hold part of the file or
    // nothing.
    text->clear();
    char buffer[16384];
    while (ok) {
        ssize_t got = read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) {
            ok = got == 0;
            break;
        }
        text->append(buffer, static_cast<std::size_t>(got));
        // The fstat size is checked again here because the file may have grown after it was taken.
        ok = text->size() <= maxBytes;  // it grew since fstat
    }
    close(fd);
    return ok;
}

}  // namespace layer
