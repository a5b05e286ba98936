#include "platform/common/write_all.h"

#include <cerrno>
#include <unistd.h>

namespace layer {

int WriteAll(int fd, const void* data, std::size_t size) {
    const char* next = static_cast<const char*>(data);
    while (size > 0) {
        ssize_t wrote = write(fd, next, size);
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote < 0) return errno;
        if (wrote == 0) return ENOSPC;
        next += wrote;
        size -= static_cast<std::size_t>(wrote);
    }
    return 0;
}

}  // namespace layer
