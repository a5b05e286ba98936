// FindFirstFileA, FindNextFileA and FindClose. The folder is read once when the
// search starts; its entries are given by their Windows names.
#include "platform/common/folder_entries.h"
#include "platform/common/handle_table.h"
#include "platform/kernel32/file_attributes.h"
#include "platform/kernel32/file_time.h"
#include "platform/kernel32/host_names.h"
#include "platform/kernel32/paths.h"
#include "platform/win32.h"

#include <cstring>
#include <memory>
#include <mutex>
#include <sys/stat.h>
#include <vector>

namespace {

struct Search {
    std::vector<WIN32_FIND_DATAA> entries;
    size_t next = 0;
};

std::mutex searchLock;
layer::HandleTable<Search>& Searches() {
    static layer::HandleTable<Search> table(layer::kTagFindSearch);
    return table;
}

HANDLE Fail(DWORD code) {
    SetLastError(code);
    return INVALID_HANDLE_VALUE;
}

// What a search reports of an entry; false when it cannot be read (a dangling link).
bool FindData(const std::string& hostPath, const std::string& windowsName, WIN32_FIND_DATAA* data) {
    struct stat info;
    if (stat(hostPath.c_str(), &info) != 0 || windowsName.size() >= MAX_PATH) return false;
    *data = WIN32_FIND_DATAA{};
    data->dwFileAttributes = layer::FileAttributes(hostPath, info);
    data->ftCreationTime = data->ftLastWriteTime = layer::FileTimeFromUnix(info.st_mtime);
    data->ftLastAccessTime = layer::FileTimeFromUnix(info.st_atime);
    uint64_t size = S_ISDIR(info.st_mode) ? 0 : static_cast<uint64_t>(info.st_size);
    data->nFileSizeHigh = static_cast<DWORD>(size >> 32);
    data->nFileSizeLow = static_cast<DWORD>(size);
    std::memcpy(data->cFileName, windowsName.c_str(), windowsName.size() + 1);
    return true;
}

}  // namespace

HANDLE WINAPI FindFirstFileA(LPCSTR pattern, LPWIN32_FIND_DATAA found) {
    if (!pattern || !found) return Fail(ERROR_INVALID_PARAMETER);
    const std::string text = pattern;
    size_t split = text.find_last_of("\\/");
    if (split == std::string::npos && text.size() >= 2 && text[1] == ':') split = 1;
    const std::string folder = split == std::string::npos ? "." : text.substr(0, split + 1);
    const std::string name = split == std::string::npos ? text : text.substr(split + 1);

    layer::HostPath host = layer::ResolveWindowsPath(text.size() >= MAX_PATH ? text : folder);
    if (host.result != layer::PathResult::Ok) return Fail(layer::Win32ErrorFromPathResult(host.result));
    struct stat info;
    if (!host.exists || stat(host.path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return Fail(ERROR_PATH_NOT_FOUND);
    // The folder itself and its parent are listed first, as Windows lists them.
    std::vector<std::string> names = {".", ".."};
    for (std::string& entry : layer::FolderEntries(host.path)) names.push_back(std::move(entry));
    auto search = std::make_unique<Search>();
    for (const std::string& entry : names) {
        WIN32_FIND_DATAA data;
        if (!name.empty() && layer::HostNameMatches(entry, name) &&
            FindData(host.path + "/" + entry, layer::WindowsNameFromHost(entry), &data))
            search->entries.push_back(data);
    }
    if (search->entries.empty()) return Fail(ERROR_FILE_NOT_FOUND);

    *found = search->entries[0];
    search->next = 1;
    std::lock_guard<std::mutex> guard(searchLock);
    uintptr_t handle = Searches().Add(std::move(search));
    if (!handle) return Fail(ERROR_NOT_ENOUGH_MEMORY);
    return reinterpret_cast<HANDLE>(handle);
}

BOOL WINAPI FindNextFileA(HANDLE handle, LPWIN32_FIND_DATAA found) {
    std::lock_guard<std::mutex> guard(searchLock);
    Search* search = Searches().Get(reinterpret_cast<uintptr_t>(handle));
    if (!search || !found) {
        SetLastError(search ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (search->next == search->entries.size()) {
        SetLastError(ERROR_NO_MORE_FILES);
        return FALSE;
    }
    *found = search->entries[search->next++];
    return TRUE;
}

BOOL WINAPI FindClose(HANDLE handle) {
    std::lock_guard<std::mutex> guard(searchLock);
    if (Searches().Remove(reinterpret_cast<uintptr_t>(handle))) return TRUE;
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
}
