// org.a11y.atspi.Action: "click" presses a button or toggles a check box, as a
// person's click would (a disabled or hidden control refuses).
#include "platform/oleacc/atspi_interfaces.h"

namespace layer {
namespace {

// The only action. GetName, GetLocalizedName and GetActions all report it.
const char kClick[] = "click";

int GetNActions(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply, void*, sd_bus_error*) {
    return sd_bus_message_append(reply, "i", 1);
}

// Index 0 is "click"; any other index gets an empty name rather than an error.
int GetActionName(sd_bus_message* call, void*, sd_bus_error*) {
    int index = 0;
    int r = sd_bus_message_read(call, "i", &index);
    if (r < 0) return r;
    return sd_bus_reply_method_return(call, "s", index == 0 ? kClick : "");
}

// Used for both GetDescription and GetKeyBinding: empty for every index.
int GetEmptyForIndex(sd_bus_message* call, void*, sd_bus_error*) { return sd_bus_reply_method_return(call, "s", ""); }

int GetActions(sd_bus_message* call, void*, sd_bus_error*) {
    // One (name, description, key binding) entry.
    return sd_bus_reply_method_return(call, "a(sss)", 1, kClick, "", "");
}

// Answers false for an index other than 0, for a missing node, and for a hidden or disabled
// window. True only means the click was posted, not that it has been handled yet.
int DoAction(sd_bus_message* call, void*, sd_bus_error*) {
    int index = 0;
    int r = sd_bus_message_read(call, "i", &index);
    if (r < 0) return r;
    HWND hwnd = NodeOf(call);
    const bool possible = index == 0 && hwnd && IsWindowVisible(hwnd) && IsWindowEnabled(hwnd);
    // Posted, as a click arrives: the program handles it from its own loop.
    if (possible) PostMessageA(hwnd, BM_CLICK, 0, 0);
    return sd_bus_reply_method_return(call, "b", possible ? 1 : 0);
}

const sd_bus_vtable kActionVtable[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_PROPERTY("NActions", "i", GetNActions, 0, 0),
    SD_BUS_METHOD("GetDescription", "i", "s", GetEmptyForIndex, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("GetName", "i", "s", GetActionName, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("GetLocalizedName", "i", "s", GetActionName, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("GetKeyBinding", "i", "s", GetEmptyForIndex, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("GetActions", "", "a(sss)", GetActions, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("DoAction", "i", "b", DoAction, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_VTABLE_END,
};

}  // namespace

int AddActionVtable(sd_bus* bus) { return AddInterfaceVtable(bus, kActionInterface, kActionVtable); }

}  // namespace layer
