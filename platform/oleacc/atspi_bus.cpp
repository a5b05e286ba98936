#include "platform/oleacc/atspi_bus.h"

#include "platform/user32/event_sources.h"

namespace layer {
namespace {

// The registry is asked once; a bus that does not answer gives up on the call after this.
constexpr uint64_t kCallTimeoutUs = 1000 * 1000;

struct BusState {
    sd_bus* bus = nullptr;
    bool named = false;
    void (*joined)() = nullptr;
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
    s.named = false;
    s.bus = sd_bus_close_unref(s.bus);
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

// sd-bus tells of the finished greeting with a local Connected signal; the unique name is known from then on.
int OnIncoming(sd_bus_message* m, void*, sd_bus_error*) {
    BusState& s = State();
    const char* unique = nullptr;
    if (s.named || !sd_bus_message_is_signal(m, "org.freedesktop.DBus.Local", "Connected")) return 0;
    if (sd_bus_get_unique_name(s.bus, &unique) < 0) return 0;
    s.uniqueName = unique;
    s.named = true;
    s.joined();
    return 0;
}

}  // namespace

// Nothing here waits for the bus: a bus that never answers leaves the program as it was.
bool ConnectAtspiBus(const std::string& address, int (*serve)(sd_bus*), void (*joined)()) {
    BusState& s = State();
    if (s.bus) return true;
    sd_bus* bus = nullptr;
    if (sd_bus_new(&bus) < 0) return false;
    if (sd_bus_set_address(bus, address.c_str()) < 0 || sd_bus_set_bus_client(bus, 1) < 0 ||
        sd_bus_set_method_call_timeout(bus, kCallTimeoutUs) < 0 || sd_bus_set_connected_signal(bus, 1) < 0 ||
        sd_bus_add_filter(bus, nullptr, OnIncoming, nullptr) < 0 || serve(bus) < 0 || sd_bus_start(bus) < 0 ||
        sd_bus_get_fd(bus) < 0) {
        sd_bus_close_unref(bus);
        return false;
    }
    s.bus = bus;
    s.joined = joined;
    s.fd = sd_bus_get_fd(bus);
    AddEventSource(s.fd, OnBusReady);
    // The greeting may already be under way: let the loop look at the connection once.
    OnBusReady();
    return true;
}

sd_bus* AtspiBus() { return State().named ? State().bus : nullptr; }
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
