#include "platform/display/x11_selections.h"

#include "platform/display/x11_latin1.h"

#include <X11/Xatom.h>
#include <poll.h>

#include <algorithm>

namespace layer {
namespace {

using std::chrono::milliseconds;

// How long a reader waits for the holder's answer, and for each piece of a large one.
constexpr milliseconds kAnswerWait{1500};
// How long a clipboard manager may take to save the clipboard when the program ends.
constexpr milliseconds kSaveWait{2000};
// A reader that stops taking the pieces of a large answer is given up on after this.
constexpr std::chrono::seconds kTransferLife{30};
// No more than this is read from another program, as no more is kept in the prefix's clipboard.
constexpr size_t kMaxText = 64u << 20;

Atom Intern(Display* display, const char* name) { return XInternAtom(display, name, False); }

bool IsSelectionEvent(int type) {
    return type == SelectionRequest || type == SelectionClear || type == SelectionNotify;
}

}  // namespace

X11Selections::X11Selections(Display* display, const X11InputQueue& input) : display_(display), input_(input) {
    XSetWindowAttributes attributes{};
    attributes.event_mask = PropertyChangeMask;
    window_ = XCreateWindow(display, DefaultRootWindow(display), -10, -10, 1, 1, 0, 0, InputOnly, CopyFromParent,
                            CWEventMask, &attributes);
    // ICCCM: pieces well under the largest request the server takes.
    pieceBytes_ = std::min<size_t>(size_t(XMaxRequestSize(display)) * 4 - 256, 1u << 18);
}

X11Selections::~X11Selections() { XDestroyWindow(display_, window_); }

void X11Selections::SaveClipboard() {
    const Atom manager = Intern(display_, "CLIPBOARD_MANAGER");
    if (Holds(DesktopSelection::Clipboard) && XGetSelectionOwner(display_, manager) != None) {
        // The manager reads the clipboard's targets from us, then answers.
        XConvertSelection(display_, manager, Intern(display_, "SAVE_TARGETS"), None, window_, held_.at(SelectionAtom(DesktopSelection::Clipboard)).since);
        XEvent done;
        WaitFor(SelectionNotify, None, Clock::now() + kSaveWait, &done);
    }
}

Atom X11Selections::SelectionAtom(DesktopSelection which) const {
    return which == DesktopSelection::Clipboard ? Intern(display_, "CLIPBOARD") : XA_PRIMARY;
}

// A real server time, as ICCCM asks of an owner: the time of a change to our own property.
Time X11Selections::ServerTime() {
    const Atom stamp = Intern(display_, "_T98_TIMESTAMP");
    XChangeProperty(display_, window_, stamp, XA_STRING, 8, PropModeAppend, nullptr, 0);
    XEvent event;
    return WaitFor(PropertyNotify, stamp, Clock::now() + kAnswerWait, &event) ? event.xproperty.time : CurrentTime;
}

bool X11Selections::Offer(DesktopSelection which, const std::string& utf8) {
    const Atom selection = SelectionAtom(which);
    // Still ours: new text needs no new ownership (a selection dragged out changes often).
    auto held = held_.find(selection);
    if (held != held_.end() && which == DesktopSelection::Primary) {
        held->second.utf8 = utf8;
        return true;
    }
    const Time now = ServerTime();
    XSetSelectionOwner(display_, selection, window_, now);
    if (XGetSelectionOwner(display_, selection) != window_) {
        held_.erase(selection);
        return false;
    }
    held_[selection] = Held{utf8, now};
    return true;
}

bool X11Selections::Holds(DesktopSelection which) const { return held_.count(SelectionAtom(which)) != 0; }

std::optional<std::string> X11Selections::Request(DesktopSelection which) {
    const Atom selection = SelectionAtom(which);
    auto held = held_.find(selection);
    if (held != held_.end()) return held->second.utf8;
    if (XGetSelectionOwner(display_, selection) == None) return std::nullopt;
    bool refused = false;
    std::optional<std::string> text = Convert(selection, Intern(display_, "UTF8_STRING"), &refused);
    // An older program may offer Latin-1 alone; one that did not answer is not asked again.
    if (!text && refused) {
        text = Convert(selection, XA_STRING, &refused);
        if (text) text = Utf8FromLatin1(*text);
    }
    input_.WakeIfQueued(display_);
    return text;
}

std::optional<std::string> X11Selections::Convert(Atom selection, Atom target, bool* refused) {
    const Atom property = Intern(display_, "_T98_SELECTION");
    XDeleteProperty(display_, window_, property);
    XConvertSelection(display_, selection, target, property, window_, CurrentTime);
    XEvent event;
    *refused = false;
    if (!WaitFor(SelectionNotify, None, Clock::now() + kAnswerWait, &event)) return std::nullopt;
    *refused = event.xselection.property == None;
    if (*refused) return std::nullopt;
    Atom actual = None;
    bool whole = false;
    std::optional<std::string> bytes = TakeProperty(property, &actual, &whole);
    if (!bytes) return std::nullopt;
    if (actual == Intern(display_, "INCR")) return ReadIncrementally();
    if (actual != target || !whole) return std::nullopt;
    return bytes;
}

std::optional<std::string> X11Selections::TakeProperty(Atom property, Atom* type, bool* whole) {
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display_, window_, property, 0, long(kMaxText / 4), True, AnyPropertyType, type,
                           &format, &count, &after, &data) != Success)
        return std::nullopt;
    std::string bytes = data && format == 8 ? std::string(reinterpret_cast<char*>(data), count) : std::string();
    if (data) XFree(data);
    *whole = after == 0;
    return bytes;
}

// The holder writes each piece once the last is deleted; an empty piece ends the transfer.
std::optional<std::string> X11Selections::ReadIncrementally() {
    const Atom property = Intern(display_, "_T98_SELECTION");
    std::string text;
    for (;;) {
        XEvent event;
        do {
            if (!WaitFor(PropertyNotify, property, Clock::now() + kAnswerWait, &event)) return std::nullopt;
        } while (event.xproperty.state != PropertyNewValue);
        Atom type = None;
        bool whole = false;
        const std::optional<std::string> piece = TakeProperty(property, &type, &whole);
        if (!piece) return std::nullopt;
        if (piece->empty()) return text;
        if (text.size() + piece->size() > kMaxText) return std::nullopt;
        text += *piece;
    }
}

bool X11Selections::WaitFor(int type, Atom property, Clock::time_point deadline, XEvent* found) {
    struct Wanted {
        Window window;
        int type;
        Atom property;
        const X11Selections* self;
    } wanted{window_, type, property, this};
    // The awaited event, and those of the selections that must be served meanwhile (a
    // program reading our text while we read another's); other input stays queued.
    auto matches = [](Display*, XEvent* e, XPointer arg) -> Bool {
        const Wanted& w = *reinterpret_cast<const Wanted*>(arg);
        if (e->xany.window == w.window && e->type == w.type &&
            (w.type != PropertyNotify || e->xproperty.atom == w.property))
            return True;
        if (e->type == SelectionRequest || (e->type == SelectionClear && e->xany.window == w.window)) return True;
        return e->type == PropertyNotify && e->xproperty.state == PropertyDelete &&
               w.self->transfers_.count({e->xproperty.window, e->xproperty.atom});
    };
    for (;;) {
        XEvent event;
        XPending(display_);  // reads what has arrived, which XCheckIfEvent alone may leave unread
        while (XCheckIfEvent(display_, &event, matches, reinterpret_cast<XPointer>(&wanted))) {
            if (event.xany.window == window_ && event.type == type &&
                (type != PropertyNotify || event.xproperty.atom == property)) {
                *found = event;
                return true;
            }
            HandleEvent(event);
        }
        const auto left = std::chrono::duration_cast<milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) return false;
        pollfd fd{ConnectionNumber(display_), POLLIN, 0};
        poll(&fd, 1, int(std::min<long long>(left, 20)));
    }
}

bool X11Selections::HandleEvent(const XEvent& event) {
    // Readers that went away mid-transfer are forgotten.
    const auto now = Clock::now();
    for (auto it = transfers_.begin(); it != transfers_.end();)
        it = now - it->second.started > kTransferLife ? transfers_.erase(it) : std::next(it);
    if (event.type == SelectionRequest && event.xselectionrequest.owner == window_) {
        Answer(event.xselectionrequest);
        return true;
    }
    if (event.type == SelectionClear && event.xselectionclear.window == window_) {
        auto held = held_.find(event.xselectionclear.selection);
        if (held != held_.end() && event.xselectionclear.time >= held->second.since) held_.erase(held);
        return true;
    }
    if (event.type == PropertyNotify && event.xproperty.state == PropertyDelete &&
        transfers_.count({event.xproperty.window, event.xproperty.atom})) {
        SendPiece(event.xproperty.window, event.xproperty.atom);
        return true;
    }
    return event.xany.window == window_ || IsSelectionEvent(event.type);
}

void X11Selections::Answer(const XSelectionRequestEvent& request) {
    XSelectionEvent notify{};
    notify.type = SelectionNotify;
    notify.requestor = request.requestor;
    notify.selection = request.selection;
    notify.target = request.target;
    notify.time = request.time;
    notify.property = None;
    // Obsolete readers name no property: the target is the property.
    const Atom property = request.property != None ? request.property : request.target;
    auto held = held_.find(request.selection);
    const bool current =
        held != held_.end() && (request.time == CurrentTime || request.time >= held->second.since);
    if (current && WriteAnswer(held->second, request.requestor, property, request.target)) notify.property = property;
    XEvent event;
    event.xselection = notify;
    XSendEvent(display_, request.requestor, False, NoEventMask, &event);
    XFlush(display_);
}

bool X11Selections::WriteAnswer(const Held& held, Window requestor, Atom property, Atom target) {
    const Atom utf8String = Intern(display_, "UTF8_STRING");
    if (target == Intern(display_, "TARGETS")) {
        const Atom targets[] = {Intern(display_, "TARGETS"), Intern(display_, "TIMESTAMP"), utf8String, XA_STRING,
                                Intern(display_, "TEXT")};
        XChangeProperty(display_, requestor, property, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(targets), int(std::size(targets)));
        return true;
    }
    if (target == Intern(display_, "TIMESTAMP")) {
        const long since = long(held.since);
        XChangeProperty(display_, requestor, property, XA_INTEGER, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&since), 1);
        return true;
    }
    // TEXT: the owner picks the encoding; Latin-1 where it holds the text, for the oldest readers.
    Atom type = target;
    if (target == Intern(display_, "TEXT")) type = FitsLatin1(held.utf8) ? XA_STRING : utf8String;
    if (type != utf8String && type != XA_STRING) return false;
    Transfer transfer{type == XA_STRING ? Latin1FromUtf8(held.utf8) : held.utf8, type, 0, Clock::now()};
    if (transfer.bytes.size() <= pieceBytes_) {
        XChangeProperty(display_, requestor, property, type, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(transfer.bytes.data()), int(transfer.bytes.size()));
        return true;
    }
    // Too large for one request: the size now, the pieces as the reader deletes each.
    XSelectInput(display_, requestor, PropertyChangeMask);
    const long size = long(transfer.bytes.size());
    XChangeProperty(display_, requestor, property, Intern(display_, "INCR"), 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&size), 1);
    transfers_[{requestor, property}] = std::move(transfer);
    return true;
}

void X11Selections::SendPiece(Window requestor, Atom property) {
    auto it = transfers_.find({requestor, property});
    Transfer& t = it->second;
    const size_t length = std::min(pieceBytes_, t.bytes.size() - t.sent);
    XChangeProperty(display_, requestor, property, t.type, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(t.bytes.data() + t.sent), int(length));
    t.sent += length;
    if (length == 0) {
        // The empty piece has gone: the transfer is over.
        XSelectInput(display_, requestor, NoEventMask);
        transfers_.erase(it);
    }
    XFlush(display_);
}

}  // namespace layer
