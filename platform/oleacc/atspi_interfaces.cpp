/*
 * Decides which AT-SPI2 interfaces each node offers and routes calls to it. Every interface vtable
 * is registered as a fallback under one path prefix, and FindNode accepts a path only when NodeAt
 * names a live node whose InterfacesOf list contains the interface asked for. Handlers then
 * recover their node from the message path through NodeOf.
 */
#include "platform/oleacc/atspi_interfaces.h"

#include "platform/oleacc/standard_accessibles.h"

#include <cstring>

namespace layer {

const char kAccessibleInterface[] = "org.a11y.atspi.Accessible";
const char kApplicationInterface[] = "org.a11y.atspi.Application";
const char kComponentInterface[] = "org.a11y.atspi.Component";
const char kActionInterface[] = "org.a11y.atspi.Action";
const char kTextInterface[] = "org.a11y.atspi.Text";
const char kEditableTextInterface[] = "org.a11y.atspi.EditableText";

namespace {

const char kAccessiblePaths[] = "/org/a11y/atspi/accessible";

// Returning 0 makes sd-bus treat the object as not offering that interface. No userdata is passed,
// because handlers read their node from the path.
int FindNode(sd_bus*, const char* path, const char* interface, void*, void** found, sd_bus_error*) {
    AccessibleNode node = nullptr;
    if (!NodeAt(path, &node)) return 0;
    for (const char* offered : InterfacesOf(node)) {
        if (strcmp(offered, interface) == 0) {
            *found = nullptr;
            return 1;
        }
    }
    return 0;
}

}  // namespace

std::vector<const char*> InterfacesOf(AccessibleNode node) {
    // The application offers only Accessible and Application. Windows always get Accessible and
    // Component, plus Action when clickable and both text interfaces when they are edit boxes.
    if (!node) return {kAccessibleInterface, kApplicationInterface};
    std::vector<const char*> interfaces = {kAccessibleInterface, kComponentInterface};
    if (HasClickAction(node)) interfaces.push_back(kActionInterface);
    if (IsEditBox(node)) {
        interfaces.push_back(kTextInterface);
        interfaces.push_back(kEditableTextInterface);
    }
    return interfaces;
}

int AddInterfaceVtable(sd_bus* bus, const char* interface, const sd_bus_vtable* vtable) {
    return sd_bus_add_fallback_vtable(bus, nullptr, kAccessiblePaths, interface, vtable, FindNode, nullptr);
}

// Gives nullptr both for the application's path and for a path that names nothing.
AccessibleNode NodeOfPath(const char* path) {
    AccessibleNode node = nullptr;
    return NodeAt(path, &node) ? node : nullptr;
}

AccessibleNode NodeOf(sd_bus_message* call) { return NodeOfPath(sd_bus_message_get_path(call)); }

}  // namespace layer
