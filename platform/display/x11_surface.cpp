#include "platform/display/x11_surface.h"

#include "platform/common/ansi_text.h"
#include "platform/common/rect.h"
#include "platform/display/enlarge_pixels.h"
#include "platform/display/x11_errors.h"
#include "platform/display/x11_image.h"
#include "platform/display/x11_latin1.h"
#include "platform/display/x11_text_input.h"
#include "platform/display/x11_wm_protocols.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

namespace layer {
namespace {

// X holds positions in 16 signed bits and sizes in 15 (the server refuses a size of 0).
int XPosition(long long value) { return int(std::clamp<long long>(value, -32768, 32767)); }
int XSize(long long value) { return int(std::clamp<long long>(value, 1, 32767)); }

Atom Intern(Display* display, const char* name) { return XInternAtom(display, name, False); }

void SetAtoms(Display* display, Window window, const char* property, const std::vector<Atom>& atoms) {
    XChangeProperty(display, window, Intern(display, property), XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(atoms.data()), int(atoms.size()));
}

// The layer draws the classic frame itself: no decorations from the window manager.
void TurnOffDecorations(Display* display, Window window) {
    const long hints[5] = {2 /* decorations given */, 0, 0 /* none */, 0, 0};
    Atom motif = Intern(display, "_MOTIF_WM_HINTS");
    XChangeProperty(display, window, motif, motif, 32, PropModeReplace, reinterpret_cast<const unsigned char*>(hints),
                    5);
}

}  // namespace

X11Surface::X11Surface(const X11Connection& c, const SurfaceLook& look, bool sharedMemory)
    : c_(c), sharedMemory_(sharedMemory) {
    Display* display = c.display;
    XSetWindowAttributes attributes{};
    attributes.background_pixmap = None;  // what the window shows comes from its pixels alone
    attributes.event_mask = ExposureMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask | KeyPressMask |
                            KeyReleaseMask | StructureNotifyMask | FocusChangeMask | PropertyChangeMask;
    window_ = XCreateWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, c.depth, InputOutput, c.visual,
                            CWBackPixmap | CWEventMask, &attributes);
    gc_ = XCreateGC(display, window_, 0, nullptr);
    inputContext_ = CreateInputContext(c.inputMethod, window_);
    SetClientIdentity(display, window_);
    XWMHints* wmHints = XAllocWMHints();
    wmHints->flags = InputHint | StateHint;
    wmHints->input = True;
    wmHints->initial_state = NormalState;
    XSetWMHints(display, window_, wmHints);
    XFree(wmHints);
    TurnOffDecorations(display, window_);
    std::string className = look.className;
    XClassHint classHint{program_invocation_short_name, &className[0]};
    XSetClassHint(display, window_, &classHint);
}

X11Surface::~X11Surface() {
    DropImage();
    if (inputContext_) XDestroyIC(inputContext_);
    XFreeGC(c_.display, gc_);
    XDestroyWindow(c_.display, window_);
}

void X11Surface::SetLook(const SurfaceLook& look, Window owner) {
    Display* display = c_.display;
    if (look.title != look_.title || look_.className.empty()) {
        const std::string utf8 = Utf8FromAnsi(look.title);
        // WM_NAME holds what STRING can ('?' for the rest); _NET_WM_NAME the whole title.
        XStoreName(display, window_, Latin1FromUtf8(utf8).c_str());
        XChangeProperty(display, window_, Intern(display, "_NET_WM_NAME"), Intern(display, "UTF8_STRING"), 8,
                        PropModeReplace, reinterpret_cast<const unsigned char*>(utf8.data()), int(utf8.size()));
    }
    if (owner)
        XSetTransientForHint(display, window_, owner);
    else
        XDeleteProperty(display, window_, XA_WM_TRANSIENT_FOR);
    SetAtoms(display, window_, "_NET_WM_WINDOW_TYPE",
             {Intern(display, look.dialog ? "_NET_WM_WINDOW_TYPE_DIALOG" : "_NET_WM_WINDOW_TYPE_NORMAL")});
    const bool first = look_.className.empty();
    if (first || look.popupMenu != look_.popupMenu) {
        // A menu is placed and stacked by the program itself, as desktop menus are; the
        // pointer grab it takes while it is up lets a click anywhere else dismiss it.
        XSetWindowAttributes attributes{};
        attributes.override_redirect = look.popupMenu;
        attributes.save_under = look.popupMenu;
        XChangeWindowAttributes(display, window_, CWOverrideRedirect | CWSaveUnder, &attributes);
    }
    if (look.icon != look_.icon || first) {
        // A class icon taken away leaves the window without one, as it leaves the Windows one.
        if (look.icon.empty())
            XDeleteProperty(display, window_, Intern(display, "_NET_WM_ICON"));
        else
            XChangeProperty(display, window_, Intern(display, "_NET_WM_ICON"), XA_CARDINAL, 32, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(look.icon.data()), int(look.icon.size()));
    }
    const bool statesChanged = first || look.topmost != look_.topmost || look.fullScreen != look_.fullScreen ||
                               look.skipTaskbar != look_.skipTaskbar;
    look_ = look;
    if (statesChanged) AskStates();
}

std::vector<Atom> X11Surface::WantedStates() const {
    Display* display = c_.display;
    std::vector<Atom> states;
    if (look_.topmost) states.push_back(Intern(display, "_NET_WM_STATE_ABOVE"));
    if (look_.fullScreen) states.push_back(Intern(display, "_NET_WM_STATE_FULLSCREEN"));
    if (look_.skipTaskbar) {
        states.push_back(Intern(display, "_NET_WM_STATE_SKIP_TASKBAR"));
        states.push_back(Intern(display, "_NET_WM_STATE_SKIP_PAGER"));
    }
    return states;
}

void X11Surface::AskStates() {
    Display* display = c_.display;
    // Before the window manager takes the surface it reads the property; after, it owns
    // the property and takes requests. A surface mapped but not yet taken gets both:
    // the property now, the requests when it is taken (NoteProperty).
    if (!managed_) SetAtoms(display, window_, "_NET_WM_STATE", WantedStates());
    if (!shown_ || !managed_) return;
    const struct {
        const char* state;
        bool on;
    } states[] = {{"_NET_WM_STATE_ABOVE", look_.topmost},
                  {"_NET_WM_STATE_FULLSCREEN", look_.fullScreen},
                  {"_NET_WM_STATE_SKIP_TASKBAR", look_.skipTaskbar},
                  {"_NET_WM_STATE_SKIP_PAGER", look_.skipTaskbar}};
    for (const auto& s : states)
        SendWmMessage(display, window_, "_NET_WM_STATE",
                      {s.on ? 1 : 0, long(Intern(display, s.state)), 0, 1 /* from an application */});
}

void X11Surface::NoteProperty(const XPropertyEvent& e) {
    if (e.atom != Intern(c_.display, "WM_STATE")) return;
    const bool taken = shown_ && e.state == PropertyNewValue;
    if (taken == managed_) return;
    managed_ = taken;
    if (managed_) AskStates();
}

void X11Surface::Place(RECT screenRect, SharedPixels pixels) {
    Display* display = c_.display;
    // The layer keeps the place the program gave; X gets it scaled, the nearest it can hold.
    const ScaledArea& screen = c_.screen;
    const long long left = screen.PhysicalX(screenRect.left), top = screen.PhysicalY(screenRect.top);
    const long long right = screen.PhysicalX(screenRect.right), bottom = screen.PhysicalY(screenRect.bottom);
    const int x = XPosition(left), y = XPosition(top);
    const int width = XSize(right - left), height = XSize(bottom - top);
    remainder_ = SIZE{LONG((right - left) - ((long long)screenRect.right - screenRect.left) * screen.factor),
                      LONG((bottom - top) - ((long long)screenRect.bottom - screenRect.top) * screen.factor)};
    XSizeHints* hints = XAllocSizeHints();
    // The program chose the place; the size is fixed, as the frame the layer draws is.
    hints->flags = USPosition | PPosition | PMinSize | PMaxSize;
    hints->x = x;
    hints->y = y;
    hints->min_width = hints->max_width = width;
    hints->min_height = hints->max_height = height;
    XSetWMNormalHints(display, window_, hints);
    XFree(hints);
    placedAt_ = NextRequest(display);
    XMoveResizeWindow(display, window_, x, y, unsigned(width), unsigned(height));
    rect_ = screenRect;
    placedXAt_ = POINT{x, y};
    pixels_ = std::move(pixels);
}

void X11Surface::Show(bool show, bool activate, Time userTime) {
    if (show == shown_) return;
    Display* display = c_.display;
    shown_ = show;
    managed_ = false;
    if (!show) {
        XWithdrawWindow(display, window_, DefaultScreen(display));
        return;
    }
    // A window manager reads the wanted state when it takes the window.
    SetAtoms(display, window_, "_NET_WM_STATE", WantedStates());
    // A user time of 0 asks the window manager not to focus the window when it appears;
    // the last input's time lets it focus one that input asked for; no time, a new program's window.
    const Atom userTimeAtom = Intern(display, "_NET_WM_USER_TIME");
    const long time = activate ? long(userTime) : 0;
    if (activate && !userTime)
        XDeleteProperty(display, window_, userTimeAtom);
    else
        XChangeProperty(display, window_, userTimeAtom, XA_CARDINAL, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&time), 1);
    // No window manager stacks a menu: it goes on top as it appears.
    if (look_.popupMenu)
        XMapRaised(display, window_);
    else
        XMapWindow(display, window_);
}

bool X11Surface::NoteConfigure(const XConfigureEvent& e, POINT* movedTo) {
    // Where the window manager put the surface, as the notice itself tells: asking the server
    // instead may catch a frame the window manager has not moved into place yet, and nothing
    // follows when it does. A real notice gives the place on the root window only while the
    // window is not framed; the window manager's own (synthetic) notice always does.
    if (!shown_ || e.serial < placedAt_ || (framed_ && !e.send_event)) return false;
    if (e.x == placedXAt_.x && e.y == placedXAt_.y) return false;
    // The logical pixel under the window's first real one.
    const POINT at = c_.screen.LogicalAt(e.x, e.y);
    rect_ = RECT{at.x, at.y, at.x + (rect_.right - rect_.left), at.y + (rect_.bottom - rect_.top)};
    placedXAt_ = POINT{e.x, e.y};
    *movedTo = at;
    return true;
}

ScaledArea X11Surface::Area() const {
    return ScaledArea::OfWindow(c_.screen.factor, SIZE{rect_.right - rect_.left, rect_.bottom - rect_.top},
                                remainder_);
}

// A segment the server can read; false, and nothing left behind, where it cannot
// (a server on another machine, or one that refuses the attach).
bool X11Surface::AttachSharedImage(int width, int height) {
    Display* display = c_.display;
    image_ = XShmCreateImage(display, c_.visual, unsigned(c_.depth), ZPixmap, nullptr, &segment_, unsigned(width),
                             unsigned(height));
    if (!image_) return false;
    segment_.shmid = shmget(IPC_PRIVATE, size_t(image_->bytes_per_line) * size_t(height), IPC_CREAT | 0600);
    void* address = segment_.shmid >= 0 ? shmat(segment_.shmid, nullptr, 0) : reinterpret_cast<void*>(-1);
    bool attached = false;
    if (address != reinterpret_cast<void*>(-1)) {
        segment_.shmaddr = image_->data = static_cast<char*>(address);
        segment_.readOnly = False;
        X11ErrorTrap trap(display);
        XShmAttach(display, &segment_);
        attached = !trap.Failed();
    }
    if (segment_.shmid >= 0) shmctl(segment_.shmid, IPC_RMID, nullptr);  // gone once both sides detach
    if (attached) return true;
    if (address != reinterpret_cast<void*>(-1)) shmdt(address);
    XDestroyImage(image_);  // frees the image alone: its data was the segment
    image_ = nullptr;
    segment_ = XShmSegmentInfo{};
    return false;
}

void X11Surface::WaitForSharedRead() {
    Display* display = c_.display;
    // The server has read the segment once it has processed the put: a round trip
    // only when no reply since has told so already.
    if (putSerial_ && LastKnownRequestProcessed(display) < putSerial_) XSync(display, False);
    putSerial_ = 0;
}

void X11Surface::DropImage() {
    if (!image_) return;
    if (segment_.shmaddr) {
        putSerial_ = 0;
        XShmDetach(c_.display, &segment_);
        XSync(c_.display, False);  // the server lets go before the memory does
        shmdt(segment_.shmaddr);
        segment_ = XShmSegmentInfo{};
        XDestroyImage(image_);
    } else {
        DestroyBorrowedImage(image_);
    }
    image_ = nullptr;
}

void X11Surface::Present(RECT changed) {
    if (!pixels_ || !shown_) return;
    PixelBuffer now = pixels_->Buffer();
    if (!now.pixels) return;
    const ScaledArea area = ScaledArea::OfWindow(c_.screen.factor, SIZE{now.width, now.height}, remainder_);
    const RECT put = area.PhysicalOf(changed);
    if (RectIsEmpty(put)) return;
    const int width = area.physical.cx, height = area.physical.cy;
    const bool scaled = area.factor > 1;
    Display* display = c_.display;
    // A resize replaces the pixels: the image follows them.
    if (image_ && (image_->width != width || image_->height != height ||
                   (!segment_.shmaddr && !scaled && image_->data != reinterpret_cast<char*>(now.pixels))))
        DropImage();
    if (sharedMemory_ && !image_ && !AttachSharedImage(width, height)) sharedMemory_ = false;
    const unsigned putWidth = unsigned(put.right - put.left), putHeight = unsigned(put.bottom - put.top);
    if (sharedMemory_) {
        WaitForSharedRead();
        EnlargePixels(now, area, put, reinterpret_cast<uint32_t*>(image_->data), size_t(image_->bytes_per_line) / 4);
        putSerial_ = NextRequest(display);
        XShmPutImage(display, window_, gc_, image_, put.left, put.top, put.left, put.top, putWidth, putHeight, False);
    } else {
        if (!image_) {
            // Unscaled, X reads the pixels themselves; scaled, a copy of the enlarged ones.
            if (scaled) enlarged_.assign(size_t(width) * size_t(height), 0);
            image_ = CreateBorrowedImage(c_, scaled ? enlarged_.data() : now.pixels, width, height);
        }
        if (!image_) return;
        if (scaled) EnlargePixels(now, area, put, enlarged_.data(), size_t(width));
        XPutImage(display, window_, gc_, image_, put.left, put.top, put.left, put.top, putWidth, putHeight);
    }
    XFlush(display);
}

}  // namespace layer
