// Writes a program's icon into an icon theme's folders at the sizes a desktop
// menu asks for, for the installation's own menu entry:
//   icon_theme PROGRAM THEME-FOLDER NAME
// A size the program does not carry is scaled from the largest smaller one.
#include "tools/progman/program_icons.h"

#include <cstdio>

namespace {

const int kSizes[] = {16, 32, 48};

layer::IconImage Scaled(const layer::IconImage& from, int size) {
    layer::IconImage to;
    to.width = to.height = size;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            size_t source = static_cast<size_t>(y * from.height / size) * from.width + x * from.width / size;
            to.pixels.push_back(from.pixels[source]);
            to.opaque.push_back(from.opaque[source]);
        }
    return to;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: icon_theme PROGRAM THEME-FOLDER NAME\n");
        return 2;
    }
    ProgramResources resources;
    std::vector<layer::IconImage> icons;
    if (LoadProgramResources(argv[1], &resources)) icons = ProgramIconImages(resources, 0);
    if (icons.empty()) {
        std::fprintf(stderr, "icon_theme: %s carries no icon\n", argv[1]);
        return 1;
    }
    for (int size : kSizes) {
        const layer::IconImage* best = nullptr;
        for (const layer::IconImage& icon : icons)
            if (icon.width == icon.height && icon.width <= size && (!best || icon.width > best->width)) best = &icon;
        if (!best) best = &icons.front();
        const std::string side = std::to_string(size) + "x" + std::to_string(size);
        const std::string path = std::string(argv[2]) + "/" + side + "/apps/" + argv[3] + ".png";
        if (!WriteIconPng(best->width == size ? *best : Scaled(*best, size), path)) {
            std::fprintf(stderr, "icon_theme: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
