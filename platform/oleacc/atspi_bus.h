// The connection to the desktop's accessibility bus: one more event source of
// the message loop, and the references AT-SPI2 passes around.
#pragma once

#include "platform/oleacc/accessible_tree.h"

#include <string>
#include <systemd/sd-bus.h>

namespace layer {

// Starts joining the bus at address without waiting for it: serve adds the objects the
// program offers, and joined runs from the message loop once the bus has named the
// connection. False when the connection cannot even be started.
bool ConnectAtspiBus(const std::string& address, int (*serve)(sd_bus*), void (*joined)());
void DisconnectAtspiBus();
// nullptr until the bus has named the connection, and after it went away.
sd_bus* AtspiBus();
const char* AtspiUniqueName();

// The desktop the registry embedded the application in (its parent).
void SetDesktopReference(const std::string& name, const std::string& path);
// Appends the (so) reference of a node of this application.
int AppendReference(sd_bus_message* m, AccessibleNode node);
int AppendDesktopReference(sd_bus_message* m);

// Owns one sd-bus message reference.
struct BusMessage {
    sd_bus_message* m = nullptr;
    BusMessage() = default;
    BusMessage(const BusMessage&) = delete;
    BusMessage& operator=(const BusMessage&) = delete;
    ~BusMessage() { sd_bus_message_unref(m); }
};

}  // namespace layer
