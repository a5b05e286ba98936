#include "tools/progman/program_icons.h"

#include "platform/display/png_file.h"
#include "platform/user32/icon_image.h"
#include "tools/progman/desktop_folders.h"
#include "tools/progman/program_resources.h"

#include <algorithm>
#include <dirent.h>
#include <map>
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

std::vector<std::string> FolderNames(const std::string& folder) {
    std::vector<std::string> names;
    if (DIR* dir = opendir(folder.c_str())) {
        while (dirent* entry = readdir(dir))
            if (entry->d_name[0] != '.') names.push_back(entry->d_name);
        closedir(dir);
    }
    return names;
}

bool StartsWith(const std::string& text, const std::string& start) { return text.compare(0, start.size(), start) == 0; }

// Everything of this prefix that can name an icon: its entries, autostart entries and file types.
std::string TextNamingIcons(const DesktopFolders& desktop) {
    std::string text = ReadDesktopFile(desktop.dataHome + "/mime/packages/" + desktop.tag + ".xml");
    const std::string applications = desktop.dataHome + "/applications/" + desktop.tag;
    for (const std::string& group : FolderNames(applications))
        for (const std::string& entry : FolderNames(applications + "/" + group))
            text += ReadDesktopFile(applications + "/" + group + "/" + entry);
    const std::string autostart = desktop.configHome + "/autostart";
    for (const std::string& entry : FolderNames(autostart))
        if (StartsWith(entry, desktop.tag + "-")) text += ReadDesktopFile(autostart + "/" + entry);
    return text;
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
    bool written = false;
    for (const layer::IconImage& icon : ProgramIconImages(resources, index)) {
        const std::string side = std::to_string(icon.width) + "x" + std::to_string(icon.height);
        written |= WriteIconPng(icon, desktop.dataHome + "/icons/hicolor/" + side + "/apps/" + name + ".png");
    }
    return written ? name : "";
}

void SweepUnusedIcons(const DesktopFolders& desktop) {
    const std::string theme = desktop.dataHome + "/icons/hicolor";
    const std::string named = TextNamingIcons(desktop);
    for (const std::string& size : FolderNames(theme)) {
        const std::string apps = theme + "/" + size + "/apps";
        for (const std::string& file : FolderNames(apps)) {
            if (!StartsWith(file, desktop.tag + "-") || file.size() < 4 || file.compare(file.size() - 4, 4, ".png") != 0)
                continue;
            if (named.find(file.substr(0, file.size() - 4)) == std::string::npos) unlink((apps + "/" + file).c_str());
        }
    }
}
