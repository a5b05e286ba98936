// org.a11y.atspi.Accessible for the application and its windows, and
// org.a11y.atspi.Application for the application.
#include "platform/common/ansi_text.h"
#include "platform/oleacc/atspi_bus.h"
#include "platform/oleacc/atspi_interfaces.h"
#include "platform/oleacc/standard_accessibles.h"
#include "platform/win32.h"

#include <cstring>
#include <string>

namespace layer {
namespace {

// Stays 0 until the registry writes the Id property through SetId; GetId reads it back.
int g_applicationId = 0;

// Takes the executable's own module path, drops everything up to the last slash or backslash, then
// drops the extension. For example, "C:\apps\notepad.exe" becomes "notepad". The dot > 0 test
// keeps a name that only starts with a dot whole. If the call fails, the zero-filled buffer gives
// an empty name.
std::string ProgramName() {
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, sizeof path);
    std::string name = path;
    const size_t slash = name.find_last_of("\\/");
    if (slash != std::string::npos) name.erase(0, slash + 1);
    const size_t dot = name.rfind('.');
    if (dot != std::string::npos && dot > 0) name.erase(dot);
    return name;
}

// A null node is the application, so it is named after the program. Windows use NameOf. Both are
// converted from ANSI because D-Bus strings must be UTF-8.
std::string Utf8Name(AccessibleNode node) { return Utf8FromAnsi(node ? NameOf(node) : ProgramName()); }

// The application has no window to ask, so it always reports the Application role.
AccessibleRole Role(AccessibleNode node) { return node ? RoleOf(node) : AccessibleRole::Application; }

// Property getters receive the object path rather than a call message, so the node is recovered
// with NodeOfPath.
int GetName(sd_bus*, const char* path, const char*, const char*, sd_bus_message* reply, void*, sd_bus_error*) {
    return sd_bus_message_append(reply, "s", Utf8Name(NodeOfPath(path)).c_str());
}

// Shared by the Description, Locale and AccessibleId properties, which are always empty.
int GetEmpty(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply, void*, sd_bus_error*) {
    return sd_bus_message_append(reply, "s", "");
}

// For a top-level window, ParentOf gives nullptr, so its parent is the application. The
// application's own parent is the desktop that the registry set through SetDesktopReference.
int GetParent(sd_bus*, const char* path, const char*, const char*, sd_bus_message* reply, void*, sd_bus_error*) {
    AccessibleNode node = NodeOfPath(path);
    return node ? AppendReference(reply, ParentOf(node)) : AppendDesktopReference(reply);
}

// Builds the whole child list just to count it, so the count matches what GetChildren returns at
// that moment.
int GetChildCount(sd_bus*, const char* path, const char*, const char*, sd_bus_message* reply, void*,
                  sd_bus_error*) {
    return sd_bus_message_append(reply, "i", static_cast<int>(ChildrenOf(NodeOfPath(path)).size()));
}

// An index out of range, whether negative or not below the child count, is not an error: it
// answers with the null reference. For example, with 3 children, index 3 gets ("",
// /org/a11y/atspi/null). The reply is built by hand because AppendReference needs a message to
// append to; BusMessage drops it on every return path.
int GetChildAtIndex(sd_bus_message* call, void*, sd_bus_error*) {
    int index = 0;
    int r = sd_bus_message_read(call, "i", &index);
    if (r < 0) return r;
    const std::vector<AccessibleNode> children = ChildrenOf(NodeOf(call));
    BusMessage reply;
    if ((r = sd_bus_message_new_method_return(call, &reply.m)) < 0) return r;
    if (index < 0 || index >= static_cast<int>(children.size()))
        r = sd_bus_message_append(reply.m, "(so)", "", "/org/a11y/atspi/null");
    else
        r = AppendReference(reply.m, children[index]);
    return r < 0 ? r : sd_bus_send(nullptr, reply.m, nullptr);
}

// Each step runs only while r is still non-negative. The first failure stops the appending and its
// code is returned instead of sending a half-built array.
int GetChildren(sd_bus_message* call, void*, sd_bus_error*) {
    BusMessage reply;
    int r = sd_bus_message_new_method_return(call, &reply.m);
    if (r >= 0) r = sd_bus_message_open_container(reply.m, 'a', "(so)");
    for (AccessibleNode child : ChildrenOf(NodeOf(call)))
        if (r >= 0) r = AppendReference(reply.m, child);
    if (r >= 0) r = sd_bus_message_close_container(reply.m);
    return r < 0 ? r : sd_bus_send(nullptr, reply.m, nullptr);
}

// The application is no one's child, so it reports -1 like a window that has left its parent.
int GetIndexInParent(sd_bus_message* call, void*, sd_bus_error*) {
    AccessibleNode node = NodeOf(call);
    return sd_bus_reply_method_return(call, "i", node ? IndexInParent(node) : -1);
}

// The trailing 0 is the element count of an empty array.
int GetRelationSet(sd_bus_message* call, void*, sd_bus_error*) {
    return sd_bus_reply_method_return(call, "a(ua(so))", 0);
}

int GetRole(sd_bus_message* call, void*, sd_bus_error*) {
    return sd_bus_reply_method_return(call, "u", static_cast<uint32_t>(Role(NodeOf(call))));
}

int GetRoleName(sd_bus_message* call, void*, sd_bus_error*) {
    return sd_bus_reply_method_return(call, "s", RoleName(Role(NodeOf(call))));
}

// The 64-bit state set goes out as two 32-bit words, low word first. For example, bit 33 becomes
// bit 1 of the second word. The application reports no states at all.
int GetState(sd_bus_message* call, void*, sd_bus_error*) {
    AccessibleNode node = NodeOf(call);
    const StateSet states = node ? StatesOf(node) : 0;
    return sd_bus_reply_method_return(call, "au", 2, static_cast<uint32_t>(states),
                                      static_cast<uint32_t>(states >> 32));
}

int GetAttributes(sd_bus_message* call, void*, sd_bus_error*) {
    return sd_bus_reply_method_return(call, "a{ss}", 0);
}

// Any node's application is the root: a null node makes PathOf give the application's path.
int GetApplication(sd_bus_message* call, void*, sd_bus_error*) {
    BusMessage reply;
    int r = sd_bus_message_new_method_return(call, &reply.m);
    if (r >= 0) r = AppendReference(reply.m, nullptr);
    return r < 0 ? r : sd_bus_send(nullptr, reply.m, nullptr);
}

// Uses the same InterfacesOf list that FindNode checks, so what is reported here matches what the
// object actually answers to.
int GetInterfaces(sd_bus_message* call, void*, sd_bus_error*) {
    BusMessage reply;
    int r = sd_bus_message_new_method_return(call, &reply.m);
    if (r >= 0) r = sd_bus_message_open_container(reply.m, 'a', "s");
    for (const char* interface : InterfacesOf(NodeOf(call)))
        if (r >= 0) r = sd_bus_message_append(reply.m, "s", interface);
    if (r >= 0) r = sd_bus_message_close_container(reply.m);
    return r < 0 ? r : sd_bus_send(nullptr, reply.m, nullptr);
}

// Every property is read-only. GetRoleName also serves GetLocalizedRoleName, so both return the
// same unlocalized name.
const sd_bus_vtable kAccessibleVtable[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_PROPERTY("Name", "s", GetName, 0, 0),
    SD_BUS_PROPERTY("Description", "s", GetEmpty, 0, 0),
    SD_BUS_PROPERTY("Parent", "(so)", GetParent, 0, 0),
    SD_BUS_PROPERTY("ChildCount", "i", GetChildCount, 0, 0),
    SD_BUS_PROPERTY("Locale", "s", GetEmpty, 0, 0),
    SD_BUS_PROPERTY("AccessibleId", "s", GetEmpty, 0, 0),
    SD_BUS_METHOD("GetChildAtIndex", "i", "(so)", GetChildAtIndex, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("GetChildren", "", "a(so)", GetChildren, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("GetIndexInParent", "", "i", GetIndexInParent, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("GetRelationSet", "", "a(ua(so))", GetRelationSet, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("GetRole", "", "u", GetRole, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("GetRoleName", "", "s", GetRoleName, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("GetLocalizedRoleName", "", "s", GetRoleName, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("GetState", "", "au", GetState, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("GetAttributes", "", "a{ss}", GetAttributes, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("GetApplication", "", "(so)", GetApplication, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("GetInterfaces", "", "as", GetInterfaces, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_VTABLE_END,
};

int GetToolkitName(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply, void*, sd_bus_error*) {
    return sd_bus_message_append(reply, "s", "Win32");
}

// Serves both the Version and AtspiVersion properties.
int GetAtspiVersion(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply, void*, sd_bus_error*) {
    return sd_bus_message_append(reply, "s", "2.1");
}

int GetId(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply, void*, sd_bus_error*) {
    return sd_bus_message_append(reply, "i", g_applicationId);
}

// The registry numbers the applications it knows.
int SetId(sd_bus*, const char*, const char*, const char*, sd_bus_message* value, void*, sd_bus_error*) {
    // Reads the written value straight into g_applicationId. A malformed value returns the
    // negative read error.
    return sd_bus_message_read(value, "i", &g_applicationId);
}

// The u argument is never read; the locale is always empty.
int GetLocale(sd_bus_message* call, void*, sd_bus_error*) { return sd_bus_reply_method_return(call, "s", ""); }

// Id is the only writable property the application offers.
const sd_bus_vtable kApplicationVtable[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_PROPERTY("ToolkitName", "s", GetToolkitName, 0, 0),
    SD_BUS_PROPERTY("Version", "s", GetAtspiVersion, 0, 0),
    SD_BUS_PROPERTY("AtspiVersion", "s", GetAtspiVersion, 0, 0),
    SD_BUS_WRITABLE_PROPERTY("Id", "i", GetId, SetId, 0, 0),
    SD_BUS_METHOD("GetLocale", "u", "s", GetLocale, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_VTABLE_END,
};

// The bulk cache is left empty: a reader asks each accessible, which is always current.
int GetCacheItems(sd_bus_message* call, void*, sd_bus_error*) {
    // The trailing 0 is the count of an empty item array.
    return sd_bus_reply_method_return(call, "a((so)(so)(so)iiassusau)", 0);
}

// Served at one fixed path, outside the fallback tree that the other interfaces share.
const sd_bus_vtable kCacheVtable[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_METHOD("GetItems", "", "a((so)(so)(so)iiassusau)", GetCacheItems, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_VTABLE_END,
};

}  // namespace

// Registers Accessible and Application under the fallback prefix, then Cache at its fixed path. It
// stops at the first negative code and returns that code.
int AddAccessibleVtables(sd_bus* bus) {
    int r = AddInterfaceVtable(bus, kAccessibleInterface, kAccessibleVtable);
    if (r >= 0) r = AddInterfaceVtable(bus, kApplicationInterface, kApplicationVtable);
    return r < 0 ? r
                 : sd_bus_add_object_vtable(bus, nullptr, "/org/a11y/atspi/cache", "org.a11y.atspi.Cache",
                                            kCacheVtable, nullptr);
}

}  // namespace layer
