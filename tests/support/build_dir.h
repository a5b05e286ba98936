// Where the build put its programs, for tests and benchmarks that start them.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

// T98_BUILD_DIR (CTest sets it), else the build tree that holds the running program, else
// the current folder. Absolute: the children start in folders of their own.
inline std::string BuildDir() {
    namespace fs = std::filesystem;
    if (const char* dir = std::getenv("T98_BUILD_DIR")) return fs::absolute(dir).string();
    std::error_code error;
    fs::path self = fs::read_symlink("/proc/self/exe", error);
    for (fs::path at = self.parent_path(); !error && at.has_relative_path(); at = at.parent_path())
        if (fs::exists(at / "CMakeCache.txt", error)) return at.string();
    return fs::absolute(".").string();
}
