// Reading a small host file whole where other programs may write: never through a link
// planted in its place, never waiting on a FIFO, never more than a bound into memory.
#pragma once

#include <cstddef>
#include <string>

namespace layer {

// The text of the regular file name in folderFd (AT_FDCWD: name is a path); false when it is
// no regular file, cannot be read, or holds more than maxBytes.
bool ReadRegularFile(int folderFd, const std::string& name, std::size_t maxBytes, std::string* text);

}  // namespace layer
