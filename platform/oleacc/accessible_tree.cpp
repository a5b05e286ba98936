#include "platform/oleacc/accessible_tree.h"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace layer {
namespace {

const char kRootPath[] = "/org/a11y/atspi/accessible/root";
const char kWindowPathPrefix[] = "/org/a11y/atspi/accessible/";

bool IsTopLevel(HWND hwnd) { return !(GetWindowLongA(hwnd, GWL_STYLE) & WS_CHILD); }

}  // namespace

bool IsOwnWindow(HWND hwnd) {
    DWORD process = 0;
    return hwnd && IsWindow(hwnd) && GetWindowThreadProcessId(hwnd, &process) && process == (DWORD)getpid();
}

std::vector<AccessibleNode> ChildrenOf(AccessibleNode node) {
    std::vector<AccessibleNode> children;
    if (!node) {
        for (HWND w = GetWindow(GetDesktopWindow(), GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT))
            if (IsOwnWindow(w) && (GetWindowLongA(w, GWL_STYLE) & WS_VISIBLE)) children.push_back(w);
        return children;
    }
    for (HWND w = GetWindow(node, GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT)) children.push_back(w);
    return children;
}

AccessibleNode ParentOf(HWND hwnd) { return IsTopLevel(hwnd) ? nullptr : GetParent(hwnd); }

HWND TopLevelOf(HWND hwnd) {
    while (AccessibleNode parent = ParentOf(hwnd)) hwnd = parent;
    return hwnd;
}

int IndexInParent(HWND hwnd) {
    const std::vector<AccessibleNode> siblings = ChildrenOf(ParentOf(hwnd));
    for (size_t i = 0; i < siblings.size(); ++i)
        if (siblings[i] == hwnd) return static_cast<int>(i);
    return -1;
}

std::string PathOf(AccessibleNode node) {
    if (!node) return kRootPath;
    char path[64];
    snprintf(path, sizeof path, "%s%" PRIuPTR, kWindowPathPrefix, reinterpret_cast<uintptr_t>(node));
    return path;
}

bool NodeAt(const char* path, AccessibleNode* node) {
    if (strcmp(path, kRootPath) == 0) {
        *node = nullptr;
        return true;
    }
    const size_t prefix = sizeof kWindowPathPrefix - 1;
    if (strncmp(path, kWindowPathPrefix, prefix) != 0) return false;
    const char* digits = path + prefix;
    if (*digits < '1' || *digits > '9') return false;
    char* end = nullptr;
    const unsigned long long value = strtoull(digits, &end, 10);
    if (*end != '\0') return false;
    const HWND hwnd = reinterpret_cast<HWND>(static_cast<uintptr_t>(value));
    if (!IsOwnWindow(hwnd)) return false;
    *node = hwnd;
    return true;
}

}  // namespace layer
