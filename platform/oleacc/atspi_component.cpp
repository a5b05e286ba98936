// org.a11y.atspi.Component: where a window is on the screen, and taking the focus.
#include "platform/oleacc/atspi_bus.h"
#include "platform/oleacc/atspi_interfaces.h"
#include "platform/oleacc/deferred_work.h"

namespace layer {
namespace {

// Any other coordinate type, 0 included, leaves the rectangle in screen coordinates.
constexpr uint32_t kCoordsWindow = 1, kCoordsParent = 2;
constexpr uint32_t kLayerWidget = 3, kLayerWindow = 7;

// The window's rectangle in the coordinates the caller asked for.
RECT ExtentsOf(HWND hwnd, uint32_t coords) {
    // If GetWindowRect fails, the rectangle stays all zeros.
    RECT r = {};
    GetWindowRect(hwnd, &r);
    HWND origin = nullptr;
    // A window that is its own origin, such as a top-level window in window coordinates, keeps its
    // screen rectangle. A top-level window has no parent, so parent coordinates leave it in screen
    // coordinates too.
    if (coords == kCoordsWindow) origin = TopLevelOf(hwnd);
    if (coords == kCoordsParent) origin = ParentOf(hwnd);
    if (origin && origin != hwnd) {
        RECT o = {};
        GetWindowRect(origin, &o);
        // For example, a child at screen (110,220) inside a parent at (100,200) comes out at
        // (10,20) in parent coordinates.
        OffsetRect(&r, -o.left, -o.top);
    }
    return r;
}

int GetExtents(sd_bus_message* call, void*, sd_bus_error*) {
    uint32_t coords = 0;
    int r = sd_bus_message_read(call, "u", &coords);
    if (r < 0) return r;
    const RECT e = ExtentsOf(NodeOf(call), coords);
    return sd_bus_reply_method_return(call, "(iiii)", e.left, e.top, e.right - e.left, e.bottom - e.top);
}

int GetPosition(sd_bus_message* call, void*, sd_bus_error*) {
    uint32_t coords = 0;
    int r = sd_bus_message_read(call, "u", &coords);
    if (r < 0) return r;
    const RECT e = ExtentsOf(NodeOf(call), coords);
    return sd_bus_reply_method_return(call, "ii", e.left, e.top);
}

int GetSize(sd_bus_message* call, void*, sd_bus_error*) {
    // Size does not depend on the origin, so plain screen coordinates are used.
    const RECT e = ExtentsOf(NodeOf(call), 0);
    return sd_bus_reply_method_return(call, "ii", e.right - e.left, e.bottom - e.top);
}

int Contains(sd_bus_message* call, void*, sd_bus_error*) {
    int x = 0, y = 0;
    uint32_t coords = 0;
    int r = sd_bus_message_read(call, "iiu", &x, &y, &coords);
    if (r < 0) return r;
    const RECT e = ExtentsOf(NodeOf(call), coords);
    // PtInRect leaves the right and bottom edges out, so x == right does not count.
    return sd_bus_reply_method_return(call, "b", PtInRect(&e, POINT{x, y}) ? 1 : 0);
}

// The shown child under a point, else nothing.
int GetAccessibleAtPoint(sd_bus_message* call, void*, sd_bus_error*) {
    // Only direct children are searched, in ChildrenOf order, and the first match wins. Each
    // child's rectangle is measured in the same coordinate type the point was given in.
    int x = 0, y = 0;
    uint32_t coords = 0;
    int r = sd_bus_message_read(call, "iiu", &x, &y, &coords);
    if (r < 0) return r;
    AccessibleNode found = nullptr;
    for (AccessibleNode child : ChildrenOf(NodeOf(call))) {
        const RECT e = ExtentsOf(child, coords);
        if (IsWindowVisible(child) && PtInRect(&e, POINT{x, y})) {
            found = child;
            break;
        }
    }
    BusMessage reply;
    if ((r = sd_bus_message_new_method_return(call, &reply.m)) < 0) return r;
    r = found ? AppendReference(reply.m, found) : sd_bus_message_append(reply.m, "(so)", "", "/org/a11y/atspi/null");
    return r < 0 ? r : sd_bus_send(nullptr, reply.m, nullptr);
}

int GetLayer(sd_bus_message* call, void*, sd_bus_error*) {
    // Windows with a parent are widgets; top-level windows are on the window layer.
    return sd_bus_reply_method_return(call, "u", ParentOf(NodeOf(call)) ? kLayerWidget : kLayerWindow);
}

int GetMdiZOrder(sd_bus_message* call, void*, sd_bus_error*) {
    return sd_bus_reply_method_return(call, "n", static_cast<int16_t>(-1));
}

int GetAlpha(sd_bus_message* call, void*, sd_bus_error*) { return sd_bus_reply_method_return(call, "d", 1.0); }

// As a click would: only a shown, enabled window takes the focus.
int GrabFocus(sd_bus_message* call, void*, sd_bus_error*) {
    // The focus move is deferred to the message loop, and the closure checks IsOwnWindow again
    // because the handle may be destroyed before it runs. A child gets SetFocus; a top-level
    // window is brought to the foreground. The reply goes out before the focus has moved.
    HWND hwnd = NodeOf(call);
    const bool possible = hwnd && IsWindowVisible(hwnd) && IsWindowEnabled(hwnd);
    if (possible) {
        Defer([hwnd] {
            if (!IsOwnWindow(hwnd)) return;
            if (ParentOf(hwnd)) SetFocus(hwnd);
            else SetForegroundWindow(hwnd);
        });
    }
    return sd_bus_reply_method_return(call, "b", possible ? 1 : 0);
}

const sd_bus_vtable kComponentVtable[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_METHOD("Contains", "iiu", "b", Contains, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("GetAccessibleAtPoint", "iiu", "(so)", GetAccessibleAtPoint, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("GetExtents", "u", "(iiii)", GetExtents, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("GetPosition", "u", "ii", GetPosition, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("GetSize", "", "ii", GetSize, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("GetLayer", "", "u", GetLayer, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("GetMDIZOrder", "", "n", GetMdiZOrder, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("GrabFocus", "", "b", GrabFocus, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("GetAlpha", "", "d", GetAlpha, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_VTABLE_END,
};

}  // namespace

int AddComponentVtable(sd_bus* bus) { return AddInterfaceVtable(bus, kComponentInterface, kComponentVtable); }

}  // namespace layer
