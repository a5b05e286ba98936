// Writing a whole buffer to a descriptor: write() may take only part of it.
#pragma once

#include <cstddef>

namespace layer {

// Writes all size bytes, retrying short and interrupted writes. Returns 0 or an errno; a write
// that takes nothing is a full device (ENOSPC) rather than a reason to try for ever.
int WriteAll(int fd, const void* data, std::size_t size);

}  // namespace layer
