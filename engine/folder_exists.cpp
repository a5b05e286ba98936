#include "engine/folder_exists.h"

#include "platform/win32.h"

bool FolderExists(const char* folder) {
    char remembered[MAX_PATH];
    DWORD length = GetCurrentDirectoryA(sizeof remembered, remembered);
    if (length == 0 || length >= sizeof remembered) return false;
    if (!SetCurrentDirectoryA(folder)) return false;
    SetCurrentDirectoryA(remembered);
    return true;
}
