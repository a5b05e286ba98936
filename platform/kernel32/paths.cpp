#include "platform/kernel32/paths.h"
#include "platform/common/folder_entries.h"
#include "platform/common/profile.h"
#include "platform/kernel32/host_names.h"
#include "platform/win32.h"

#include <cctype>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace layer {
namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

bool IsInvalidNameChar(unsigned char c) { return c < 32 || std::strchr("<>:\"|?*", c) != nullptr; }

// A Windows path split into its drive letter and normalised components.
struct WindowsPath {
    char drive = 0;
    std::vector<std::string> components;
};

// Adds the components of `text` to `path`, applying "." and ".." and dropping the
// trailing dots and spaces Windows ignores in a name.
PathResult AppendComponents(const std::string& text, WindowsPath* path) {
    size_t start = 0;
    while (start < text.size()) {
        size_t end = start;
        while (end < text.size() && !IsSeparator(text[end])) ++end;
        std::string name = text.substr(start, end - start);
        start = end + 1;
        if (name.empty() || name == ".") continue;
        if (name == "..") {
            if (!path->components.empty()) path->components.pop_back();
            continue;
        }
        for (unsigned char c : name)
            if (IsInvalidNameChar(c)) return PathResult::InvalidName;
        while (!name.empty() && (name.back() == '.' || name.back() == ' ')) name.pop_back();
        if (!name.empty()) path->components.push_back(name);
    }
    return PathResult::Ok;
}

WindowsPath CurrentPath() {
    WindowsPath path;
    std::string current = CurrentWindowsDirectory();
    path.drive = current[0];
    AppendComponents(current.substr(2), &path);
    return path;
}

PathResult ParseWindowsPath(const std::string& text, WindowsPath* path) {
    if (text.empty()) return PathResult::PathNotFound;
    if (text.size() >= MAX_PATH) return PathResult::TooLong;
    std::string rest;
    if (text.size() >= 2 && text[1] == ':' && std::isalpha(static_cast<unsigned char>(text[0]))) {
        char drive = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
        rest = text.substr(2);
        path->drive = drive;
        if (rest.empty() || !IsSeparator(rest[0])) {
            // Relative to the current folder when that is on the same drive, else to the root.
            WindowsPath current = CurrentPath();
            if (current.drive == drive) *path = current;
        }
    } else if (text.size() >= 2 && IsSeparator(text[0]) && IsSeparator(text[1])) {
        return PathResult::PathNotFound;  // network names are not served
    } else if (IsSeparator(text[0])) {
        path->drive = CurrentPath().drive;
        rest = text;
    } else {
        *path = CurrentPath();
        rest = text;
    }
    return AppendComponents(rest, path);
}

bool IsDirectory(const std::string& hostPath) {
    struct stat info;
    return stat(hostPath.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// The entry of `folder` with the Windows name `name` regardless of case, the exact spelling first.
bool FindEntry(const std::string& folder, const std::string& name, std::string* found) {
    struct stat info;
    std::string exact = folder + "/" + HostNameFromWindows(name);
    if (lstat(exact.c_str(), &info) == 0) {
        *found = exact;
        return true;
    }
    for (const std::string& entry : FolderEntries(folder)) {
        if (HostNameMatches(entry, name)) {
            *found = folder + "/" + entry;
            return true;
        }
    }
    return false;
}

bool StartsWithFolder(const std::string& path, const std::string& folder, std::string* rest) {
    if (folder.empty() || path.compare(0, folder.size(), folder) != 0) return false;
    if (path.size() != folder.size() && path[folder.size()] != '/') return false;
    *rest = path.substr(folder.size());
    return true;
}

// A drive's host folder; "" stands for the host root.
struct Drive {
    char letter = 0;
    std::string folder;
    bool readOnly = false;
};

// C: and the profile's drives.
std::vector<Drive> MappedDrives(const std::string& prefix) {
    std::vector<Drive> drives = {{'C', prefix + "/drive_c", false}};
    for (const DriveMapping& mapping : CurrentProfile().drives) {
        std::string folder = mapping.folder;
        while (!folder.empty() && folder.back() == '/') folder.pop_back();
        drives.push_back({mapping.letter, folder, mapping.readOnly});
    }
    return drives;
}

bool FindDrive(char letter, Drive* found) {
    if (letter == 'Z') {
        *found = {'Z', "", false};
        return true;
    }
    for (const Drive& drive : MappedDrives(PrefixFolder()))
        if (drive.letter == letter) {
            *found = drive;
            return true;
        }
    return false;
}

// "/a/b" below a drive's folder as \a\b, each name in its Windows form.
std::string WindowsComponents(const std::string& below) {
    std::string path;
    for (size_t start = 1; start <= below.size();) {
        size_t end = below.find('/', start);
        if (end == std::string::npos) end = below.size();
        path += "\\" + WindowsNameFromHost(below.substr(start, end - start));
        start = end + 1;
    }
    return path;
}

}  // namespace

HostPath ResolveWindowsPath(const std::string& windowsPath) {
    HostPath host;
    host.path = windowsPath;
    WindowsPath parsed;
    host.result = ParseWindowsPath(windowsPath, &parsed);
    if (host.result != PathResult::Ok) return host;

    Drive drive;
    if (!FindDrive(parsed.drive, &drive)) {
        host.result = PathResult::InvalidDrive;
        return host;
    }
    host.readOnly = drive.readOnly;
    std::string folder = drive.folder;
    bool present = IsDirectory(folder.empty() ? "/" : folder);  // a mapped folder may be gone
    if (parsed.components.empty()) {
        host.path = folder.empty() ? "/" : folder;
        host.exists = present;
        return host;
    }
    if (!present) {
        host.result = PathResult::PathNotFound;
        return host;
    }
    for (size_t i = 0; i + 1 < parsed.components.size(); ++i) {
        std::string next;
        if (!FindEntry(folder, parsed.components[i], &next) || !IsDirectory(next)) {
            host.result = PathResult::PathNotFound;
            return host;
        }
        folder = next;
    }
    const std::string& last = parsed.components.back();
    host.exists = FindEntry(folder, last, &host.path);
    if (!host.exists) host.path = folder + "/" + HostNameFromWindows(last);
    return host;
}

std::string WindowsPathFromHost(const std::string& hostPath) {
    char letter = 'Z';
    std::string below = hostPath;
    for (const Drive& drive : MappedDrives(CurrentProfile().prefix)) {
        char canonical[PATH_MAX];
        std::string rest;
        bool under = StartsWithFolder(hostPath, drive.folder, &rest) ||
                     (realpath(drive.folder.c_str(), canonical) && StartsWithFolder(hostPath, canonical, &rest));
        if (under && rest.size() < below.size()) {
            letter = drive.letter;
            below = rest;
        }
    }
    return std::string(1, letter) + ":" + (below.empty() ? std::string("\\") : WindowsComponents(below));
}

bool IsHiddenName(const std::string& hostPath) {
    std::string name = hostPath.substr(hostPath.rfind('/') + 1);
    return name.size() > 1 && name[0] == '.' && name != "..";
}

std::string CurrentWindowsDirectory() {
    char current[PATH_MAX];
    if (!getcwd(current, sizeof current)) return "C:\\";
    return WindowsPathFromHost(current);
}

}  // namespace layer
