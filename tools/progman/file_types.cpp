#include "tools/progman/file_types.h"

#include "platform/common/ansi_text.h"
#include "platform/kernel32/paths.h"
#include "platform/kernel32/runtime_programs.h"
#include "platform/shell32/file_association.h"
#include "platform/win32.h"
#include "tools/progman/desktop_text.h"
#include "tools/progman/desktop_tools.h"
#include "tools/progman/program_icons.h"

#include <cctype>
#include <cstdlib>
#include <unistd.h>

namespace {

// Extensions that make a plain glob: letters, digits and a few marks.
bool IsPlainExtension(const std::string& key) {
    if (key.size() < 2 || key.size() > 32 || key[0] != '.') return false;
    for (size_t i = 1; i < key.size(); ++i)
        if (!isalnum(static_cast<unsigned char>(key[i])) && key[i] != '_' && key[i] != '-' && key[i] != '+') return false;
    return true;
}

std::vector<std::string> ClassesRootKeys() {
    std::vector<std::string> keys;
    char name[256];
    for (DWORD index = 0;; ++index) {
        DWORD size = sizeof name;
        if (RegEnumKeyExA(HKEY_CLASSES_ROOT, index, name, &size, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            break;
        keys.emplace_back(name, size);
    }
    return keys;
}

bool KeyExists(const std::string& path) {
    HKEY key;
    if (RegOpenKeyExA(HKEY_CLASSES_ROOT, path.c_str(), 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) return false;
    RegCloseKey(key);
    return true;
}

// A type the prefix's runtime opens (help files) is the system's own, as on a new Windows: the
// desktop keeps its own handler for such files, and no product's removal leaves it behind.
bool OpenedByTheRuntime(const std::string& typeKey) {
    const std::string runtime = layer::RuntimeFolder();
    if (runtime.empty()) return false;
    const std::string command = layer::ClassesRootDefault(typeKey + "\\shell\\open\\command");
    return command.find(layer::WindowsPathFromHost(runtime) + "\\") != std::string::npos;
}

// "C:\Folder\Program.exe,1" (quotes allowed around the path) gives the icon of that
// program; "%1" and the like (the document's own icon) give none.
std::string TypeIcon(const DesktopFolders& desktop, const std::string& defaultIcon) {
    size_t comma = defaultIcon.rfind(',');
    std::string path = defaultIcon.substr(0, comma);
    int index = comma == std::string::npos ? 0 : atoi(defaultIcon.c_str() + comma + 1);
    if (path.size() >= 2 && path.front() == '"' && path.back() == '"') path = path.substr(1, path.size() - 2);
    if (path.empty() || path.find('%') != std::string::npos) return "";
    layer::HostPath host = layer::ResolveWindowsPath(path);
    return host.exists ? PublishProgramIcon(desktop, host.path, index) : "";
}

std::string PackageText(const DesktopFolders& desktop, const std::vector<RegisteredFileType>& types) {
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                       "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n";
    for (const RegisteredFileType& type : types) {
        text += "  <mime-type type=\"" + XmlText(MimeTypeOf(type.extension)) + "\">\n";
        text += "    <comment>" + XmlText(layer::Utf8FromAnsi(type.description)) + "</comment>\n";
        std::string icon = TypeIcon(desktop, type.defaultIcon);
        if (!icon.empty()) text += "    <icon name=\"" + XmlText(icon) + "\"/>\n";
        text += "    <glob pattern=\"*" + XmlText(type.extension) + "\"/>\n";
        text += "  </mime-type>\n";
    }
    return text + "</mime-info>\n";
}

}  // namespace

std::vector<RegisteredFileType> RegisteredFileTypes() {
    std::vector<RegisteredFileType> types;
    for (const std::string& key : ClassesRootKeys()) {
        if (!IsPlainExtension(key)) continue;
        std::string typeKey = layer::ClassesRootDefault(key);
        if (typeKey.empty() || typeKey.find('\\') != std::string::npos || !KeyExists(typeKey)) continue;
        if (OpenedByTheRuntime(typeKey)) continue;
        std::string description = layer::ClassesRootDefault(typeKey);
        types.push_back({key, description.empty() ? typeKey : description,
                         layer::ClassesRootDefault(typeKey + "\\DefaultIcon")});
    }
    return types;
}

std::string MimeTypeOf(const std::string& extension) {
    std::string type = "application/x-t98-";
    for (size_t i = 1; i < extension.size(); ++i) type += static_cast<char>(tolower(static_cast<unsigned char>(extension[i])));
    return type;
}

bool PublishFileTypes(const DesktopFolders& desktop) {
    const std::string mime = desktop.dataHome + "/mime";
    const std::string package = mime + "/packages/" + desktop.tag + ".xml";
    std::vector<RegisteredFileType> types = RegisteredFileTypes();
    std::string text = types.empty() ? "" : PackageText(desktop, types);
    bool present = access(package.c_str(), F_OK) == 0;
    if (present ? text == ReadDesktopFile(package) : text.empty()) return false;
    if (text.empty() ? unlink(package.c_str()) != 0 : !WriteDesktopFile(package, text)) return false;
    RunDesktopTool("update-mime-database", mime);
    SweepUnusedIcons(desktop);
    return true;
}
