#include "tools/progman/desktop_folders.h"

#include "platform/common/atomic_file.h"
#include "platform/common/stable_key.h"
#include "platform/kernel32/paths.h"

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

namespace {

// A base folder from the environment; a relative value is invalid for XDG base
// folders and counts as unset.
std::string BaseFolder(const char* variable, const char* underHome) {
    const char* value = getenv(variable);
    if (value && value[0] == '/') return value;
    const char* home = getenv("HOME");
    return std::string(home && *home ? home : "/tmp") + underHome;
}

}  // namespace

DesktopFolders DesktopFoldersOfPrefix(const std::string& opener) {
    DesktopFolders folders;
    folders.dataHome = BaseFolder("XDG_DATA_HOME", "/.local/share");
    folders.configHome = BaseFolder("XDG_CONFIG_HOME", "/.config");
    folders.prefix = layer::CanonicalHostPath(layer::PrefixFolder());
    folders.tag = "t98-" + layer::StableKey32(folders.prefix);
    folders.opener = opener;
    return folders;
}

std::string DesktopName(const std::string& readable, const std::string& identity) {
    std::string name;
    for (unsigned char c : readable) {
        if (name.size() == 32) break;
        name += isalnum(c) && c < 0x80 ? static_cast<char>(tolower(c)) : '_';
    }
    std::string folded;
    for (unsigned char c : identity) folded += static_cast<char>(tolower(c));
    return name + "_" + layer::StableKey32(folded);
}

void MakeHostFolders(const std::string& path) {
    for (size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        mkdir(path.substr(0, slash).c_str(), 0755);
        if (slash == std::string::npos) break;
    }
}

bool WriteDesktopFile(const std::string& path, const std::string& text) {
    // A file that already says it is left alone: the desktop's watchers see no change.
    if (!text.empty() && ReadDesktopFile(path) == text) return true;
    MakeHostFolders(path.substr(0, path.rfind('/')));
    return layer::WriteFileAtomically(path, text, 0644);
}

std::string ReadDesktopFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}
