// The accessible tree over this process's windows: the application holds its
// shown top-level windows, a window its child windows in tab order.
#pragma once

#include "platform/win32.h"

#include <string>
#include <vector>

namespace layer {

// nullptr stands for the application itself.
using AccessibleNode = HWND;

// A live window of this process (another process's windows are its own to expose).
bool IsOwnWindow(HWND hwnd);
std::vector<AccessibleNode> ChildrenOf(AccessibleNode node);
AccessibleNode ParentOf(HWND hwnd);
// The top-level window that holds hwnd (hwnd itself when it is one).
HWND TopLevelOf(HWND hwnd);
// -1 when the node is not (or no longer) among its parent's children.
int IndexInParent(HWND hwnd);

// D-Bus object paths: the application's root path, or one per window handle.
std::string PathOf(AccessibleNode node);
// Whether path names the application or a live window of this process; *node tells which.
bool NodeAt(const char* path, AccessibleNode* node);

}  // namespace layer
