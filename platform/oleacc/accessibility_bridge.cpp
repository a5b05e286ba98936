// Finding the desktop's accessibility bus, joining it, and embedding the
// application in the registry's desktop.
#include "platform/oleacc/accessibility_bridge.h"

#include "platform/display/display.h"
#include "platform/display/x11_accessibility_bus.h"
#include "platform/oleacc/atspi_bus.h"
#include "platform/oleacc/atspi_events.h"
#include "platform/oleacc/atspi_interfaces.h"
#include "platform/oleacc/deferred_work.h"
#include "platform/user32/win_events.h"

#include <cstdint>

namespace layer {
namespace {

constexpr uint64_t kSessionCallTimeoutUs = 500 * 1000;

// The session bus's answer, without starting the accessibility bus's service
// when the desktop did not: a bus nobody started means nobody is listening.
std::string SessionAccessibilityBus() {
    sd_bus* session = nullptr;
    if (sd_bus_open_user(&session) < 0) return std::string();
    std::string address;
    BusMessage call, reply;
    const char* text = nullptr;
    if (sd_bus_message_new_method_call(session, &call.m, "org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus",
                                       "GetAddress") >= 0 &&
        sd_bus_message_set_auto_start(call.m, 0) >= 0 &&
        sd_bus_call(session, call.m, kSessionCallTimeoutUs, nullptr, &reply.m) >= 0 &&
        sd_bus_message_read(reply.m, "s", &text) >= 0 && text)
        address = text;
    sd_bus_flush_close_unref(session);
    return address;
}

int OnEmbedded(sd_bus_message* reply, void*, sd_bus_error*) {
    const char *name = nullptr, *path = nullptr;
    if (!sd_bus_message_is_method_error(reply, nullptr) && sd_bus_message_read(reply, "(so)", &name, &path) >= 0)
        SetDesktopReference(name, path);
    return 0;
}

int ServeAccessibles(sd_bus* bus) {
    int r = AddAccessibleVtables(bus);
    if (r >= 0) r = AddComponentVtable(bus);
    if (r >= 0) r = AddActionVtable(bus);
    return r < 0 ? r : AddTextVtables(bus);
}

// Once named on the bus: events from now on, and the registry asked to embed the application
// (answered later: the registry may still be starting).
void EmbedInDesktop() {
    StartAccessibleEvents();
    sd_bus_call_method_async(AtspiBus(), nullptr, "org.a11y.atspi.Registry", "/org/a11y/atspi/accessible/root",
                             "org.a11y.atspi.Socket", "Embed", OnEmbedded, nullptr, "(so)", AtspiUniqueName(),
                             PathOf(nullptr).c_str());
}

void StartAccessibilityBridge() {
    const std::string backend = DisplayBackendName();
    if (backend != "x11" && backend != "x11-desktop") return;
    std::string address = X11AccessibilityBusAddress();
    if (address.empty()) address = SessionAccessibilityBus();
    if (address.empty() || !StartDeferredWork()) return;
    if (!ConnectAtspiBus(address, ServeAccessibles, EmbedInDesktop)) StopDeferredWork();
}

void StartWithTopLevelWindow(DWORD event, HWND hwnd, LONG) {
    if (event != kEventObjectCreate || (GetWindowLongA(hwnd, GWL_STYLE) & WS_CHILD)) return;
    SetWinEventHandler(nullptr);
    StartAccessibilityBridge();
}

}  // namespace

void StartAccessibilityWithFirstWindow() { SetWinEventHandler(StartWithTopLevelWindow); }

}  // namespace layer
