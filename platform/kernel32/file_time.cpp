#include "platform/kernel32/file_time.h"

FILETIME layer::FileTimeFromUnix(int64_t seconds) {
    uint64_t ticks = static_cast<uint64_t>(seconds + 11644473600LL) * 10000000ULL;
    return FILETIME{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
}
