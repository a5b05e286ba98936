// The desktop's selections on X (ICCCM): CLIPBOARD and PRIMARY held with an unmapped window
// of the display's own connection, served from its event stream, read with a bounded wait.
#pragma once

#include "platform/display/desktop_selections.h"
#include "platform/display/x11_input_queue.h"

#include <X11/Xlib.h>

#include <chrono>
#include <map>
#include <optional>
#include <string>

namespace layer {

class X11Selections : public DesktopSelections {
public:
    // input: the connection's queue, woken after a wait that left other events queued.
    X11Selections(Display* display, const X11InputQueue& input);
    ~X11Selections() override;
    X11Selections(const X11Selections&) = delete;
    X11Selections& operator=(const X11Selections&) = delete;

    bool Offer(DesktopSelection which, const std::string& utf8) override;
    bool Holds(DesktopSelection which) const override;
    std::optional<std::string> Request(DesktopSelection which) override;
    void SaveClipboard() override;

    // Takes an event that belongs to the selections (requests for held text, a holder's loss,
    // a reader's progress through a large transfer); false for any other event.
    bool HandleEvent(const XEvent& event);

private:
    using Clock = std::chrono::steady_clock;
    struct Held {
        std::string utf8;
        Time since = 0;
    };
    // A large answer, sent in pieces each time its reader deletes the last one.
    struct Transfer {
        std::string bytes;
        Atom type = 0;
        size_t sent = 0;
        Clock::time_point started;
    };

    Atom SelectionAtom(DesktopSelection which) const;
    Time ServerTime();
    void Answer(const XSelectionRequestEvent& request);
    // The property holding the answer to a request for target; false when it has none.
    bool WriteAnswer(const Held& held, Window requestor, Atom property, Atom target);
    void SendPiece(Window requestor, Atom property);
    // The selection's text as target; *refused when the holder answered that it has none such.
    std::optional<std::string> Convert(Atom selection, Atom target, bool* refused);
    std::optional<std::string> ReadIncrementally();
    // Reads and deletes a property of our window: its bytes (8-bit data only), its type, and
    // whether it was read whole (at most the longest text taken).
    std::optional<std::string> TakeProperty(Atom property, Atom* type, bool* whole);
    // Waits for an event on the window of the given type (and property, for PropertyNotify),
    // serving the selections' other events meanwhile; false at the deadline.
    bool WaitFor(int type, Atom property, Clock::time_point deadline, XEvent* found);

    Display* display_;
    const X11InputQueue& input_;
    Window window_ = 0;
    size_t pieceBytes_;  // the largest answer sent whole, and the size of a large one's pieces
    std::map<Atom, Held> held_;
    std::map<std::pair<Window, Atom>, Transfer> transfers_;
};

}  // namespace layer
