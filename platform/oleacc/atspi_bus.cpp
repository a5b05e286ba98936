#include "platform/oleacc/atspi_bus.h"

#include "platform/user32/event_sources.h"

namespace layer {
namespace {

struct BusState {
    sd_bus* bus = nullptr;
    int fd = -1;
    std::string uniqueName;
    std::string desktopName = "org.a11y.atspi.Registry";
    std::string desktopPath = "/org/a11y/atspi/accessible/root";
};

BusState& State() {
    static BusState state;
    return state;
}

}  // namespace

void DisconnectAtspiBus() {
    BusState& s = State();
    // Out of the poll set before the descriptor goes with the connection.
    RemoveEventSource(s.fd);
    s.fd = -1;
    s.bus = sd_bus_flush_close_unref(s.bus);
}

namespace {

void OnBusReady() {
    BusState& s = State();
    int r;
    while ((r = sd_bus_process(s.bus, nullptr)) > 0) {
    }
    // The bus went away: the program goes on without a screen reader.
    if (r < 0) DisconnectAtspiBus();
}

}  // namespace

bool ConnectAtspiBus(const std::string& address) {
    BusState& s = State();
    if (s.bus) return true;
    sd_bus* bus = nullptr;
    const char* unique = nullptr;
    if (sd_bus_new(&bus) < 0) return false;
    if (sd_bus_set_address(bus, address.c_str()) < 0 || sd_bus_set_bus_client(bus, 1) < 0 || sd_bus_start(bus) < 0 ||
        sd_bus_get_unique_name(bus, &unique) < 0 || sd_bus_get_fd(bus) < 0) {
        sd_bus_close_unref(bus);
        return false;
    }
    s.bus = bus;
    s.uniqueName = unique;
    s.fd = sd_bus_get_fd(bus);
    AddEventSource(s.fd, OnBusReady);
    return true;
}

sd_bus* AtspiBus() { return State().bus; }
const char* AtspiUniqueName() { return State().uniqueName.c_str(); }

void SetDesktopReference(const std::string& name, const std::string& path) {
    State().desktopName = name;
    State().desktopPath = path;
}

int AppendReference(sd_bus_message* m, AccessibleNode node) {
    return sd_bus_message_append(m, "(so)", AtspiUniqueName(), PathOf(node).c_str());
}

int AppendDesktopReference(sd_bus_message* m) {
    return sd_bus_message_append(m, "(so)", State().desktopName.c_str(), State().desktopPath.c_str());
}

}  // namespace layer
