#include "platform/kernel32/file_attributes.h"

#include "platform/kernel32/paths.h"

DWORD layer::FileAttributes(const std::string& hostPath, const struct stat& info) {
    DWORD attributes = S_ISDIR(info.st_mode) ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_ARCHIVE;
    if (!(info.st_mode & S_IWUSR)) attributes |= FILE_ATTRIBUTE_READONLY;
    if (IsHiddenName(hostPath)) attributes |= FILE_ATTRIBUTE_HIDDEN;
    return attributes;
}
