#pragma once

#include "platform/win32.h"

#include <cstdint>

namespace layer {

// Seconds since 1970 as a FILETIME: 100 ns units since 1601.
FILETIME FileTimeFromUnix(int64_t seconds);

}  // namespace layer
