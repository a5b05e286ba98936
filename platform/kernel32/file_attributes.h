#pragma once

#include "platform/win32.h"

#include <string>
#include <sys/stat.h>

namespace layer {

// The Windows attributes of a host file from its status: directory or archive,
// read-only without the owner's write permission, hidden when its name starts with a dot.
DWORD FileAttributes(const std::string& hostPath, const struct stat& info);

}  // namespace layer
