// Which AT-SPI2 interfaces each accessible offers, and how every interface's
// handlers find the node a call or property read is about.
#pragma once

#include "platform/oleacc/accessible_tree.h"

#include <systemd/sd-bus.h>
#include <vector>

namespace layer {

extern const char kAccessibleInterface[];
extern const char kApplicationInterface[];
extern const char kComponentInterface[];
extern const char kActionInterface[];
extern const char kTextInterface[];
extern const char kEditableTextInterface[];

std::vector<const char*> InterfacesOf(AccessibleNode node);

// Serves interface (passed as userdata) under the accessible paths, for the nodes that offer it.
int AddInterfaceVtable(sd_bus* bus, const char* interface, const sd_bus_vtable* vtable);
// The node of a path the vtable's lookup has already accepted (a window that died since: nullptr).
AccessibleNode NodeOfPath(const char* path);
AccessibleNode NodeOf(sd_bus_message* call);

// Each interface's vtable, added to the bus once connected.
int AddAccessibleVtables(sd_bus* bus);
int AddComponentVtable(sd_bus* bus);
int AddActionVtable(sd_bus* bus);
int AddTextVtables(sd_bus* bus);

}  // namespace layer
