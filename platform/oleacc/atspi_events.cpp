/*
 * Turns WinEvents into AT-SPI2 signals by comparing snapshots. OnWinEvent marks each reported
 * window and queues a single Flush through Defer. Flush first compares the application's shown
 * top-level list with the one last announced, then observes each marked window and emits whatever
 * differs from its stored Shown snapshot. StartAccessibleEvents seeds those snapshots without
 * emitting anything, so the first comparisons have a baseline, and only then installs the handler.
 * All of this state lives in the one static EventState, and nothing is emitted while AtspiBus()
 * returns nullptr.
 */
#include "platform/oleacc/atspi_events.h"

#include "platform/common/ansi_text.h"
#include "platform/oleacc/atspi_bus.h"
#include "platform/oleacc/deferred_work.h"
#include "platform/oleacc/standard_accessibles.h"
#include "platform/oleacc/window_text.h"
#include "platform/user32/win_events.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace layer {
namespace {

const char kObjectEvents[] = "org.a11y.atspi.Event.Object";
const char kWindowEvents[] = "org.a11y.atspi.Event.Window";
const char kFocusEvents[] = "org.a11y.atspi.Event.Focus";

// What a screen reader was last told about a window.
struct Shown {
    // Kept so that a destroyed window's parent can still be told it lost a child, since the window
    // can no longer be asked.
    AccessibleNode parent = nullptr;
    std::string name;
    StateSet states = 0;
    // Only edit boxes have their text and caret observed and compared.
    bool isEdit = false;
    std::string text;
    // The end of the EM_GETSEL selection.
    int caret = 0;
};

struct EventState {
    std::map<HWND, Shown> shown;
    std::vector<AccessibleNode> topLevels;  // the application's children, as last told
    std::map<HWND, bool> marked;  // true: created since the last look
    // Keeps at most one Flush queued for each batch of events.
    bool flushQueued = false;
    // The last window reported as focused, so the window that loses the focus can be marked too.
    HWND focus = nullptr;
};

EventState& State() {
    static EventState state;
    return state;
}

// A signal (siiva{sv}): detail, two numbers, one value of the given type.
template <typename... Value>
void Emit(AccessibleNode node, const char* interface, const char* member, const char* detail, int detail1,
          int detail2, const char* type, Value... value) {
    // Without a named bus the event is dropped. If any build step fails, the signal is not sent.
    // The trailing empty a{sv} is the properties dictionary.
    sd_bus* bus = AtspiBus();
    if (!bus) return;
    BusMessage signal;
    int r = sd_bus_message_new_signal(bus, &signal.m, PathOf(node).c_str(), interface, member);
    if (r >= 0) r = sd_bus_message_append(signal.m, "sii", detail, detail1, detail2);
    if (r >= 0) r = sd_bus_message_open_container(signal.m, 'v', type);
    if (r >= 0) r = sd_bus_message_append(signal.m, type, value...);
    if (r >= 0) r = sd_bus_message_close_container(signal.m);
    if (r >= 0) r = sd_bus_message_append(signal.m, "a{sv}", 0);
    if (r >= 0) sd_bus_send(bus, signal.m, nullptr);
}

// The variant carries the child's (so) reference; change is "add" or "remove".
void EmitChild(AccessibleNode parent, const char* change, int index, HWND child) {
    Emit(parent, kObjectEvents, "ChildrenChanged", change, index, 0, "(so)", AtspiUniqueName(),
         PathOf(child).c_str());
}

Shown Observe(HWND hwnd) {
    Shown now;
    now.parent = ParentOf(hwnd);
    now.name = NameOf(hwnd);
    now.states = StatesOf(hwnd);
    now.isEdit = IsEditBox(hwnd);
    if (now.isEdit) {
        now.text = WindowTextOf(hwnd);
        DWORD start = 0, end = 0;
        // Only the selection end is kept; start is read and discarded.
        SendMessageA(hwnd, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
        now.caret = static_cast<int>(end);
    }
    return now;
}

// One text change as a deletion and an insertion of what differs between the common ends.
void EmitTextChange(HWND hwnd, const std::string& before, const std::string& after) {
    // For example, "abc" to "axc" gives prefix 1 and suffix 1, so "b" is deleted at 1 and then "x"
    // is inserted at 1. For "cat" to "cart", only "r" is inserted at 2. The suffix is bounded by
    // what remains after the prefix, so the two never overlap.
    size_t prefix = 0;
    while (prefix < before.size() && prefix < after.size() && before[prefix] == after[prefix]) ++prefix;
    size_t suffix = 0;
    while (suffix < before.size() - prefix && suffix < after.size() - prefix &&
           before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix])
        ++suffix;
    const std::string removed = before.substr(prefix, before.size() - prefix - suffix);
    const std::string inserted = after.substr(prefix, after.size() - prefix - suffix);
    if (!removed.empty())
        Emit(hwnd, kObjectEvents, "TextChanged", "delete", (int)prefix, (int)removed.size(), "s",
             Utf8FromAnsi(removed).c_str());
    if (!inserted.empty())
        Emit(hwnd, kObjectEvents, "TextChanged", "insert", (int)prefix, (int)inserted.size(), "s",
             Utf8FromAnsi(inserted).c_str());
}

struct NamedState {
    AccessibleState state;
    const char* name;
};
// Focused is left out here because it is handled below with its extra Focus event.
const NamedState kAnnouncedStates[] = {
    {kStateChecked, "checked"}, {kStateEnabled, "enabled"}, {kStateSensitive, "sensitive"},
    {kStateVisible, "visible"}, {kStateShowing, "showing"}, {kStateActive, "active"},
};

// Emits the name change, then each announced state that flipped, with detail1 set to 1 or 0.
// Active also raises Activate or Deactivate, and gaining the focus also raises Focus. Edit boxes
// add text and caret changes.
void EmitDifferences(HWND hwnd, const Shown& before, const Shown& now) {
    if (now.name != before.name)
        Emit(hwnd, kObjectEvents, "PropertyChange", "accessible-name", 0, 0, "s", Utf8FromAnsi(now.name).c_str());
    for (const NamedState& s : kAnnouncedStates) {
        const bool on = now.states & StateBit(s.state);
        if (on == bool(before.states & StateBit(s.state))) continue;
        Emit(hwnd, kObjectEvents, "StateChanged", s.name, on, 0, "i", 0);
        if (s.state == kStateActive) Emit(hwnd, kWindowEvents, on ? "Activate" : "Deactivate", "", 0, 0, "i", 0);
    }
    const bool focused = now.states & StateBit(kStateFocused);
    if (focused != bool(before.states & StateBit(kStateFocused))) {
        Emit(hwnd, kObjectEvents, "StateChanged", "focused", focused, 0, "i", 0);
        if (focused) Emit(hwnd, kFocusEvents, "Focus", "", 0, 0, "i", 0);
    }
    if (now.isEdit && now.text != before.text) EmitTextChange(hwnd, before.text, now.text);
    if (now.isEdit && now.caret != before.caret)
        Emit(hwnd, kObjectEvents, "TextCaretMoved", "", now.caret, 0, "i", 0);
}

void Reconsider(HWND hwnd, bool created) {
    EventState& s = State();
    auto known = s.shown.find(hwnd);
    // A window that is gone and was never seen emits nothing.
    if (!IsOwnWindow(hwnd)) {
        // Gone: its parent loses it (a top-level window leaves with the application's list).
        if (known != s.shown.end() && known->second.parent) EmitChild(known->second.parent, "remove", -1, hwnd);
        if (known != s.shown.end()) s.shown.erase(known);
        return;
    }
    const Shown now = Observe(hwnd);
    if (known == s.shown.end()) {
        // A window seen for the first time is announced to its parent only if a create event
        // marked it. Top-level windows have no parent and are announced by ReconsiderTopLevels
        // instead.
        if (created && now.parent) EmitChild(now.parent, "add", IndexInParent(hwnd), hwnd);
        Shown unseen = now;
        // The baseline equals the snapshot except for the focused bit, so the only thing a new
        // window can emit is its focus events, and only if it already has the focus.
        unseen.states &= ~StateBit(kStateFocused);
        EmitDifferences(hwnd, unseen, now);
        s.shown.emplace(hwnd, now);
        return;
    }
    EmitDifferences(hwnd, known->second, now);
    known->second = now;
}

// The application's children are its shown top-level windows: a message box coming
// and going adds and removes one.
void ReconsiderTopLevels() {
    // Removals carry their index in the old list and additions their index in the new list, so
    // removals go out before additions.
    EventState& s = State();
    const std::vector<AccessibleNode> now = ChildrenOf(nullptr);
    for (size_t i = 0; i < s.topLevels.size(); ++i)
        if (std::find(now.begin(), now.end(), s.topLevels[i]) == now.end())
            EmitChild(nullptr, "remove", (int)i, s.topLevels[i]);
    for (size_t i = 0; i < now.size(); ++i)
        if (std::find(s.topLevels.begin(), s.topLevels.end(), now[i]) == s.topLevels.end())
            EmitChild(nullptr, "add", (int)i, now[i]);
    s.topLevels = now;
}

void Flush() {
    EventState& s = State();
    // Cleared first, so events raised while this flush runs queue another one.
    s.flushQueued = false;
    // The map is moved out and then cleared, since a moved-from map is left in an unspecified
    // state. Windows are then reconsidered in handle order.
    const std::map<HWND, bool> marked = std::move(s.marked);
    s.marked.clear();
    ReconsiderTopLevels();
    for (const auto& [hwnd, created] : marked) Reconsider(hwnd, created);
}

void Mark(HWND hwnd, bool created = false) {
    // operator[] inserts false for a new handle, and |= keeps created true once any event in the
    // batch was a create. A null handle is ignored.
    if (hwnd) State().marked[hwnd] |= created;
}

void OnWinEvent(DWORD event, HWND hwnd, LONG) {
    EventState& s = State();
    // While there is no bus, nothing is marked and s.focus is not updated.
    if (!AtspiBus()) return;
    Mark(hwnd, event == kEventObjectCreate);
    if (event == kEventObjectFocus) {
        // The window losing the focus changes too, and with it perhaps the active window.
        Mark(s.focus);
        // IsOwnWindow is checked first so that a destroyed old focus is not walked up to a
        // top-level window.
        if (IsOwnWindow(s.focus)) Mark(TopLevelOf(s.focus));
        if (IsOwnWindow(hwnd)) Mark(TopLevelOf(hwnd));
        s.focus = hwnd;
    }
    if (!s.flushQueued) {
        s.flushQueued = true;
        Defer(Flush);
    }
}

// What a window and its descendants show now, as the starting point of later comparisons.
void Remember(HWND hwnd) {
    // Recursive, and emits nothing; it only records the baseline.
    State().shown[hwnd] = Observe(hwnd);
    for (AccessibleNode child : ChildrenOf(hwnd)) Remember(child);
}

}  // namespace

// The windows made before the bus answered are taken as they are, hidden ones included.
void StartAccessibleEvents() {
    EventState& s = State();
    // Seeded so the first flush does not announce the windows that already exist.
    s.topLevels = ChildrenOf(nullptr);
    // Walks every top-level window on the desktop rather than ChildrenOf(nullptr), which only has
    // the shown ones, so hidden windows get baselines too.
    for (HWND w = GetWindow(GetDesktopWindow(), GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT))
        if (IsOwnWindow(w)) Remember(w);
    s.focus = GetFocus();
    // Installed last, so no event is handled before the baselines exist.
    SetWinEventHandler(OnWinEvent);
}

}  // namespace layer
