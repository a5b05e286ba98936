#include "tools/progman/start_menu_groups.h"

#include "platform/common/atomic_file.h"
#include "platform/common/folder_entries.h"
#include "platform/common/profile.h"
#include "platform/win32.h"
#include "tools/progman/desktop_folders.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ftw.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string UserName() {
    char name[256];
    DWORD size = sizeof name;
    return GetUserNameA(name, &size) ? name : "user";
}

int RemoveOne(const char* path, const struct stat*, int, FTW*) { return remove(path); }

}  // namespace

std::string StartMenuProgramsFolder() {
    std::string folder = layer::CurrentProfile().prefix + "/drive_c/users/" + UserName() +
                         "/AppData/Roaming/Microsoft/Windows/Start Menu/Programs";
    MakeHostFolders(folder);
    return folder;
}

bool IsSafeEntryName(const std::string& name) {
    if (name.empty() || name.size() > 200 || name == "." || name == "..") return false;
    if (name.back() == ' ' || name.back() == '.') return false;
    for (unsigned char c : name)
        if (c < 0x20 || strchr("/\\:*?\"<>|", c)) return false;
    return true;
}

namespace {

// The folder's entry of that name as found on disk (letter case ignored), or "".
std::string FindEntry(const std::string& folder, const std::string& name, bool isFolder) {
    for (const std::string& entry : layer::FolderEntries(folder)) {
        if (strcasecmp(entry.c_str(), name.c_str()) != 0) continue;
        std::string path = folder + "/" + entry;
        struct stat st;
        return lstat(path.c_str(), &st) == 0 && (isFolder ? S_ISDIR(st.st_mode) : S_ISREG(st.st_mode)) ? path : "";
    }
    return "";
}

}  // namespace

std::string FindGroupFolder(const std::string& programs, const std::string& group) {
    return IsSafeEntryName(group) ? FindEntry(programs, group, true) : "";
}

bool MakeGroupFolder(const std::string& programs, const std::string& group) {
    if (!IsSafeEntryName(group)) return false;
    if (!FindGroupFolder(programs, group).empty()) return true;
    const std::string folder = programs + "/" + group;
    // Its shortcut files are synced as they are written; the group's own name must be too.
    if (mkdir(folder.c_str(), 0755) != 0) return false;
    layer::SyncFolderOf(folder);
    return true;
}

bool RemoveGroupFolder(const std::string& folder) {
    // Depth first, never following a symbolic link out of the group.
    return !folder.empty() && nftw(folder.c_str(), RemoveOne, 16, FTW_DEPTH | FTW_PHYS) == 0;
}

bool WriteShortcut(const std::string& groupFolder, const ShortcutItem& item) {
    if (!IsSafeEntryName(item.caption)) return false;
    std::string text = "[Shortcut]\nCommandLine=" + item.commandLine + "\nCaption=" + item.caption +
                       "\nIconPath=" + item.iconPath + "\nIconIndex=" + item.iconIndex + "\n";
    return layer::WriteFileAtomically(groupFolder + "/" + item.caption + ".lnk.txt", text, 0644);
}

bool RemoveShortcut(const std::string& groupFolder, const std::string& caption) {
    if (!IsSafeEntryName(caption)) return false;
    std::string file = FindEntry(groupFolder, caption + ".lnk.txt", false);
    return !file.empty() && unlink(file.c_str()) == 0;
}
