#include "tools/progman/desktop_entries.h"

#include "platform/common/ansi_text.h"
#include "platform/common/folder_entries.h"
#include "tools/progman/desktop_text.h"
#include "tools/progman/program_icons.h"
#include "tools/progman/shortcut_target.h"

#include <algorithm>
#include <cstdlib>
#include <strings.h>
#include <unistd.h>
#include <vector>

namespace {

bool IsStartUp(const std::string& group) { return strcasecmp(group.c_str(), "StartUp") == 0; }

std::string GroupName(const DesktopFolders& desktop, const std::string& group) {
    return desktop.tag + "-" + DesktopName(group, group);
}

std::string EntriesFolder(const DesktopFolders& desktop, const std::string& group) {
    return desktop.dataHome + "/applications/" + desktop.tag + "/" + DesktopName(group, group);
}

std::string DirectoryFile(const DesktopFolders& desktop, const std::string& group) {
    return desktop.dataHome + "/desktop-directories/" + GroupName(desktop, group) + ".directory";
}

std::string MenuFile(const DesktopFolders& desktop, const std::string& group) {
    return desktop.configHome + "/menus/applications-merged/" + GroupName(desktop, group) + ".menu";
}

std::string EntryFile(const DesktopFolders& desktop, const std::string& group, const std::string& caption) {
    if (IsStartUp(group)) return desktop.configHome + "/autostart/" + desktop.tag + "-" + DesktopName(caption, caption) + ".desktop";
    return EntriesFolder(desktop, group) + "/" + DesktopName(caption, caption) + ".desktop";
}

std::vector<std::string> EntryNames(const std::string& folder, const std::string& start) {
    std::vector<std::string> names;
    for (const std::string& name : layer::FolderEntries(folder))
        if (name.size() > 8 && name.compare(name.size() - 8, 8, ".desktop") == 0 && name.rfind(start, 0) == 0)
            names.push_back(name);
    std::sort(names.begin(), names.end());  // the same menu text for the same entries
    return names;
}

bool HasExtension(const std::string& path, const char* extension) {
    size_t dot = path.rfind('.');
    return dot != std::string::npos && strcasecmp(path.c_str() + dot, extension) == 0;
}

// The item's icon from its icon path and index, else from its program; a theme icon otherwise.
std::string ItemIcon(const DesktopFolders& desktop, const ShortcutItem& item) {
    ShortcutTarget source = ResolveShortcutTarget(item.iconPath.empty() ? item.commandLine : item.iconPath);
    if (!source.hostPath.empty()) {
        std::string name = PublishProgramIcon(desktop, source.hostPath, atoi(item.iconIndex.c_str()));
        if (!name.empty()) return name;
    }
    const std::string& file = ResolveShortcutTarget(item.commandLine).file;
    return HasExtension(file, ".exe") || HasExtension(file, ".com") ? "application-x-executable" : "text-x-generic";
}

// The command line is opened in this prefix as the shell's "open" would.
std::string ExecLine(const DesktopFolders& desktop, const std::string& commandLine) {
    return ExecArgument(desktop.opener) + " --prefix " + ExecArgument(desktop.prefix) + " " +
           ExecArgument(layer::Utf8FromAnsi(commandLine));
}

// The submenu lists the group's entries by their desktop file ids.
bool WriteMenu(const DesktopFolders& desktop, const std::string& group) {
    const std::string idStart = desktop.tag + "-" + DesktopName(group, group) + "-";
    std::string includes;
    for (const std::string& entry : EntryNames(EntriesFolder(desktop, group), ""))
        includes += "      <Filename>" + XmlText(idStart + entry) + "</Filename>\n";
    const std::string name = GroupName(desktop, group);
    std::string text =
        "<!DOCTYPE Menu PUBLIC \"-//freedesktop//DTD Menu 1.0//EN\"\n"
        " \"http://www.freedesktop.org/standards/menu-spec/menu-1.0.dtd\">\n"
        "<Menu>\n"
        "  <Name>Applications</Name>\n"
        "  <Menu>\n"
        "    <Name>" + XmlText(name) + "</Name>\n"
        "    <Directory>" + XmlText(name) + ".directory</Directory>\n"
        "    <Include>\n" + includes +
        "    </Include>\n"
        "  </Menu>\n"
        "</Menu>\n";
    return WriteDesktopFile(MenuFile(desktop, group), text);
}

}  // namespace

bool PublishGroup(const DesktopFolders& desktop, const std::string& group) {
    if (IsStartUp(group)) return true;
    std::string text = "[Desktop Entry]\nType=Directory\nVersion=1.0\nName=" + DesktopString(layer::Utf8FromAnsi(group)) +
                       "\nIcon=folder\n";
    return WriteDesktopFile(DirectoryFile(desktop, group), text) && WriteMenu(desktop, group);
}

bool PublishItem(const DesktopFolders& desktop, const std::string& group, const ShortcutItem& item) {
    std::string text = "[Desktop Entry]\nType=Application\nVersion=1.0\nName=" +
                       DesktopString(layer::Utf8FromAnsi(item.caption)) +
                       "\nExec=" + DesktopString(ExecLine(desktop, item.commandLine)) +
                       "\nIcon=" + DesktopString(ItemIcon(desktop, item)) + "\n";
    if (!WriteDesktopFile(EntryFile(desktop, group, item.caption), text)) return false;
    return IsStartUp(group) || WriteMenu(desktop, group);
}

void WithdrawGroup(const DesktopFolders& desktop, const std::string& group) {
    if (IsStartUp(group)) {
        const std::string autostart = desktop.configHome + "/autostart";
        for (const std::string& entry : EntryNames(autostart, desktop.tag + "-")) unlink((autostart + "/" + entry).c_str());
        return;
    }
    const std::string folder = EntriesFolder(desktop, group);
    for (const std::string& entry : EntryNames(folder, "")) unlink((folder + "/" + entry).c_str());
    rmdir(folder.c_str());
    rmdir((desktop.dataHome + "/applications/" + desktop.tag).c_str());  // only when no group is left
    unlink(MenuFile(desktop, group).c_str());
    unlink(DirectoryFile(desktop, group).c_str());
}

void WithdrawItem(const DesktopFolders& desktop, const std::string& group, const std::string& caption) {
    unlink(EntryFile(desktop, group, caption).c_str());
    if (!IsStartUp(group)) WriteMenu(desktop, group);
}
