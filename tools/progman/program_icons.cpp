#include "tools/progman/program_icons.h"

#include "platform/common/folder_entries.h"
#include "platform/display/png_file.h"
#include "platform/user32/icon_image.h"
#include "tools/progman/desktop_folders.h"
#include "tools/progman/program_resources.h"

#include <algorithm>
#include <cerrno>
#include <map>
#include <set>
#include <sstream>
#include <unistd.h>

namespace {

using layer::ResourceEntry;

bool IsType(const ResourceEntry& entry, WORD type) { return entry.type.isOrdinal && entry.type.ordinal == type; }

// The shell's order of icon groups: named ones by name, then numbered ones by number.
bool ShellOrder(const ResourceEntry* a, const ResourceEntry* b) {
    if (a->name.isOrdinal != b->name.isOrdinal) return !a->name.isOrdinal;
    return a->name.isOrdinal ? a->name.ordinal < b->name.ordinal : a->name.text < b->name.text;
}

const ResourceEntry* ChooseGroup(const ProgramResources& resources, int index) {
    std::vector<const ResourceEntry*> groups;
    for (const ResourceEntry& entry : resources.entries)
        if (IsType(entry, 14)) groups.push_back(&entry);  // RT_GROUP_ICON
    std::sort(groups.begin(), groups.end(), ShellOrder);
    if (index >= 0) return static_cast<size_t>(index) < groups.size() ? groups[index] : nullptr;
    for (const ResourceEntry* group : groups)
        if (group->name.isOrdinal && group->name.ordinal == -index) return group;
    return nullptr;
}

const ResourceEntry* FindImage(const ProgramResources& resources, WORD id) {
    for (const ResourceEntry& entry : resources.entries)
        if (IsType(entry, 3) && entry.name.isOrdinal && entry.name.ordinal == id) return &entry;  // RT_ICON
    return nullptr;
}


std::string BaseName(const std::string& path) {
    std::string name = path.substr(path.rfind('/') + 1);
    size_t dot = name.rfind('.');
    return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

bool StartsWith(const std::string& text, const std::string& start) { return text.compare(0, start.size(), start) == 0; }

// The icon files this prefix wrote into the theme, one path relative to it a line: only these are
// ever swept, and without a search of the whole theme.
std::string IconRecordPath(const DesktopFolders& desktop) {
    return desktop.dataHome + "/icons/hicolor/" + desktop.tag + "-icons.list";
}

std::set<std::string> ReadIconRecord(const DesktopFolders& desktop) {
    std::set<std::string> files;
    std::istringstream lines(ReadDesktopFile(IconRecordPath(desktop)));
    for (std::string line; std::getline(lines, line);)
        if (!line.empty()) files.insert(line);
    return files;
}

bool WriteIconRecord(const DesktopFolders& desktop, const std::set<std::string>& files) {
    if (files.empty()) return unlink(IconRecordPath(desktop).c_str()) == 0 || errno == ENOENT;
    std::string text;
    for (const std::string& file : files) text += file + "\n";
    return WriteDesktopFile(IconRecordPath(desktop), text);
}

// Each value of a key (or attribute) in the text, as written between start and end.
void AddValues(const std::string& text, const std::string& start, char end, std::set<std::string>* values) {
    for (size_t at = text.find(start); at != std::string::npos; at = text.find(start, at)) {
        at += start.size();
        values->insert(text.substr(at, text.find(end, at) - at));
    }
}

// The icon names this prefix's entries, autostart entries and file types give.
std::set<std::string> IconsInUse(const DesktopFolders& desktop) {
    std::set<std::string> names;
    AddValues(ReadDesktopFile(desktop.dataHome + "/mime/packages/" + desktop.tag + ".xml"), "<icon name=\"", '"',
              &names);
    const std::string applications = desktop.dataHome + "/applications/" + desktop.tag;
    for (const std::string& group : layer::FolderEntries(applications))
        for (const std::string& entry : layer::FolderEntries(applications + "/" + group))
            AddValues("\n" + ReadDesktopFile(applications + "/" + group + "/" + entry), "\nIcon=", '\n', &names);
    const std::string autostart = desktop.configHome + "/autostart";
    for (const std::string& entry : layer::FolderEntries(autostart))
        if (StartsWith(entry, desktop.tag + "-"))
            AddValues("\n" + ReadDesktopFile(autostart + "/" + entry), "\nIcon=", '\n', &names);
    return names;
}

}  // namespace

bool WriteIconPng(const layer::IconImage& icon, const std::string& path) {
    // Icon pixels are COLORREF (0x00BBGGRR); the PNG writer takes 0x00RRGGBB.
    std::vector<uint32_t> pixels(icon.pixels.size());
    for (size_t i = 0; i < pixels.size(); ++i) {
        uint32_t c = icon.pixels[i];
        pixels[i] = ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
    }
    layer::PixelBuffer buffer;
    buffer.pixels = pixels.data();
    buffer.width = icon.width;
    buffer.height = icon.height;
    std::string png;
    return layer::EncodePngWithAlpha(buffer, icon.opaque.data(), &png) && WriteDesktopFile(path, png);
}

std::vector<layer::IconImage> ProgramIconImages(const ProgramResources& resources, int index) {
    std::vector<layer::IconImage> icons;
    const ResourceEntry* group = ChooseGroup(resources, index);
    std::vector<layer::IconGroupImage> images;
    if (!group || !layer::ParseIconGroup(reinterpret_cast<const BYTE*>(group->data), group->size, &images)) return icons;
    // One picture per size: the one with the most colours.
    std::map<std::pair<int, int>, layer::IconGroupImage> bySize;
    for (const layer::IconGroupImage& image : images) {
        auto& kept = bySize[{image.width, image.height}];
        if (image.bitCount >= kept.bitCount) kept = image;
    }
    for (const auto& [size, image] : bySize) {
        const ResourceEntry* bits = FindImage(resources, image.id);
        layer::IconImage icon;
        if (bits && layer::DecodeIconDib(reinterpret_cast<const BYTE*>(bits->data), bits->size, &icon))
            icons.push_back(std::move(icon));
    }
    return icons;
}

std::string PublishProgramIcon(const DesktopFolders& desktop, const std::string& programHostPath, int index) {
    ProgramResources resources;
    if (!LoadProgramResources(programHostPath, &resources)) return "";
    const std::string name =
        desktop.tag + "-" + DesktopName(BaseName(programHostPath), programHostPath + "," + std::to_string(index));
    std::set<std::string> record = ReadIconRecord(desktop);
    bool written = false;
    for (const layer::IconImage& icon : ProgramIconImages(resources, index)) {
        const std::string file =
            std::to_string(icon.width) + "x" + std::to_string(icon.height) + "/apps/" + name + ".png";
        // Recorded before it is written: a file the record lacks would never be swept.
        record.insert(file);
        written |= WriteIconRecord(desktop, record) && WriteIconPng(icon, desktop.dataHome + "/icons/hicolor/" + file);
    }
    return written ? name : "";
}

void SweepUnusedIcons(const DesktopFolders& desktop) {
    const std::set<std::string> inUse = IconsInUse(desktop);
    std::set<std::string> kept;
    for (const std::string& file : ReadIconRecord(desktop)) {
        const std::string name = BaseName(file);
        const std::string path = desktop.dataHome + "/icons/hicolor/" + file;
        if (inUse.count(name) || (unlink(path.c_str()) != 0 && errno != ENOENT)) kept.insert(file);
    }
    WriteIconRecord(desktop, kept);
}
