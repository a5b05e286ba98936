#include "platform/kernel32/runtime_programs.h"

#include "platform/common/profile.h"
#include "platform/kernel32/paths.h"

#include <climits>
#include <cstdlib>
#include <unistd.h>
#include <vector>

#if !defined(T98_INSTALLED_RUNTIME) || !defined(T98_PACKAGE_NAME)
#error "the build names the installed runtime and the package"
#endif

namespace layer {
namespace {

std::string FolderOf(const std::string& path) { return path.substr(0, path.rfind('/')); }

bool HoldsServer(const std::string& folder) { return access((folder + "/progman").c_str(), X_OK) == 0; }

// The build tree a program runs from: the nearest folder above it that CMake configured.
// Found, not named at build time, so no installed program carries a build's path.
std::string BuildTreeOf(std::string folder) {
    while (!folder.empty()) {
        if (access((folder + "/CMakeCache.txt").c_str(), F_OK) == 0) return folder;
        folder = FolderOf(folder);
    }
    return "";
}

bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

std::string RuntimeFolder() {
    const std::string& configured = CurrentProfile().progmanProgram;
    if (!configured.empty() && configured != "off") return FolderOf(configured);
    const std::string program = ProgramHostPath();
    const std::string own = FolderOf(program);
    std::vector<std::string> candidates = {own};
    // An installation keeps its disk in its runtime's folder, wherever it was installed.
    if (EndsWith(own, "/" T98_PACKAGE_NAME "/disk")) candidates.push_back(FolderOf(own));
    candidates.push_back(T98_INSTALLED_RUNTIME);
    const std::string build = BuildTreeOf(own);
    if (!build.empty()) candidates.push_back(build + "/tools/progman");
    for (const std::string& folder : candidates) {
        char resolved[PATH_MAX];
        if (HoldsServer(folder) && realpath(folder.c_str(), resolved)) return resolved;
    }
    return "";
}

std::string RuntimeProgram(const std::string& name) {
    std::string folder = RuntimeFolder();
    return folder.empty() ? "" : folder + "/" + name;
}

}  // namespace layer
