// The x11 backend: every top-level window is an X window of the desktop, managed
// by its window manager. Events are mapped back to the surface they belong to;
// the desktop's moves, close requests and focus come back as input events.
// The layer's screen has the primary monitor's top-left corner at 0,0, as Windows has.
#include "platform/display/display_backend.h"
#include "platform/display/x11_input.h"
#include "platform/display/x11_monitors.h"
#include "platform/display/x11_surface.h"
#include "platform/display/x11_wm_protocols.h"

#include <X11/Xatom.h>
#include <X11/extensions/XShm.h>

#include <map>

namespace layer {
namespace {

RECT Shifted(RECT r, int dx, int dy) { return RECT{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy}; }

class X11ManagedBackend : public SurfaceBackend {
public:
    // A surface whose server refuses the shared segment falls back to plain images.
    // origin: where the layer's 0,0 (the primary monitor's corner) is on the X screen.
    X11ManagedBackend(std::unique_ptr<X11Connection> connection, POINT origin)
        : c_(std::move(connection)), sharedMemory_(XShmQueryExtension(c_->display)), origin_(origin) {}
    ~X11ManagedBackend() override {
        surfaces_.clear();
        XSync(c_->display, False);
    }

    const char* Name() const override { return "x11"; }

    void CreateSurface(SurfaceId id, const SurfaceLook& look) override {
        auto surface = std::make_unique<X11Surface>(*c_, look, sharedMemory_);
        byWindow_[surface->XWindow()] = id;
        surfaces_[id] = std::move(surface);
        SetLook(id, look);
    }
    void DestroySurface(SurfaceId id) override {
        auto it = surfaces_.find(id);
        if (it == surfaces_.end()) return;
        if (grabbed_ == id) GrabPointer(0);
        byWindow_.erase(it->second->XWindow());
        surfaces_.erase(it);
        Sent();
    }
    void SetLook(SurfaceId id, const SurfaceLook& look) override {
        if (X11Surface* s = Find(id)) {
            X11Surface* owner = Find(look.owner);
            s->SetLook(look, owner ? owner->XWindow() : 0);
            Sent();
        }
    }
    void PlaceSurface(SurfaceId id, RECT rect, SharedPixels pixels) override {
        if (X11Surface* s = Find(id)) s->Place(Shifted(rect, origin_.x, origin_.y), std::move(pixels));
        Sent();
    }
    void ShowSurface(SurfaceId id, bool shown, bool activate) override {
        if (X11Surface* s = Find(id)) s->Show(shown, activate, userTime_);
        Sent();
    }
    void PresentSurface(SurfaceId id, RECT changed) override {
        if (X11Surface* s = Find(id)) s->Present(changed);
        Sent();
    }
    void RaiseSurface(SurfaceId id) override {
        X11Surface* s = Find(id);
        if (!s || !s->Shown()) return;
        // A real time, which focus-stealing prevention can weigh; CurrentTime it refuses.
        const Time when = userTime_ ? userTime_ : serverTime_;
        SendToRoot(s->XWindow(), "_NET_ACTIVE_WINDOW", {1 /* an application */, long(when), 0});
    }
    void GrabPointer(SurfaceId id) override {
        Display* display = c_->display;
        X11Surface* s = Find(id);
        grabbed_ = s && s->Shown() ? id : 0;
        if (grabbed_)
            XGrabPointer(display, s->XWindow(), False, ButtonPressMask | ButtonReleaseMask | PointerMotionMask,
                         GrabModeAsync, GrabModeAsync, None, None, CurrentTime);
        else
            XUngrabPointer(display, CurrentTime);
        Sent();
    }
    void BeginMove(SurfaceId id, POINT at) override {
        X11Surface* s = Find(id);
        if (!s) return;
        // The window manager takes the pointer from here until the button is released.
        XUngrabPointer(c_->display, CurrentTime);
        grabbed_ = 0;
        // Where the real pointer was pressed, which the window manager moves the window from:
        // the press itself when it was at that logical point, else the point's block.
        const ScaledArea& screen = c_->screen;
        const POINT atX = {at.x + origin_.x, at.y + origin_.y};
        const POINT pressedAt = screen.LogicalAt(lastPress_.x, lastPress_.y);
        POINT from = lastPress_;
        if (pressedAt.x != atX.x || pressedAt.y != atX.y)
            from = POINT{LONG(screen.PhysicalX(atX.x)), LONG(screen.PhysicalY(atX.y))};
        SendToRoot(s->XWindow(), "_NET_WM_MOVERESIZE", {from.x, from.y, 8 /* move */, Button1, 1});
    }

    int InputFd() const override { return c_->input.ReadyFd(); }
    bool NextInput(InputEvent* event) override {
        return c_->NextInput(event, [this](const XEvent& e) { HandleEvent(e); });
    }
    DesktopSelections* Selections() override { return c_->selections.get(); }

private:
    // After requests: replies read meanwhile may have queued events, which must not wait unseen.
    void Sent() {
        XFlush(c_->display);
        c_->input.WakeIfQueued(c_->display);
    }

    X11Surface* Find(SurfaceId id) {
        auto it = surfaces_.find(id);
        return it == surfaces_.end() ? nullptr : it->second.get();
    }

    void SendToRoot(Window window, const char* type, std::initializer_list<long> data) {
        SendWmMessage(c_->display, window, type, data);
        Sent();
    }

    // The user's last press: what the window manager weighs a request for the focus by.
    void NoteUserTime(const XEvent& event, Window window) {
        if (event.type != KeyPress && event.type != ButtonPress) return;
        userTime_ = event.type == KeyPress ? event.xkey.time : event.xbutton.time;
        const long time = long(userTime_);
        XChangeProperty(c_->display, window, XInternAtom(c_->display, "_NET_WM_USER_TIME", False), XA_CARDINAL, 32,
                        PropModeReplace, reinterpret_cast<const unsigned char*>(&time), 1);
    }

    void HandleEvent(const XEvent& event) {
        // Not about a window: the keyboard's map changed.
        if (event.type == MappingNotify) {
            TranslateX11Input(event, 0, POINT{}, c_->screen, nullptr, &c_->input);
            return;
        }
        auto found = byWindow_.find(event.xany.window);
        if (found == byWindow_.end()) return;
        if (event.type == ButtonPress) lastPress_ = POINT{event.xbutton.x_root, event.xbutton.y_root};
        const SurfaceId id = found->second;
        X11Surface& s = *surfaces_[id];
        NoteUserTime(event, s.XWindow());
        // Pointer positions are reported on the screen as the layer knows the surface to be.
        const POINT at = s.Origin();
        if (TranslateX11Input(event, id, POINT{at.x - origin_.x, at.y - origin_.y}, s.Area(), s.InputContext(),
                              &c_->input)) return;
        switch (event.type) {
        case Expose: {
            const XExposeEvent& e = event.xexpose;
            s.Present(s.Area().LogicalOf(RECT{e.x, e.y, e.x + e.width, e.y + e.height}));
            break;
        }
        case PropertyNotify:
            serverTime_ = event.xproperty.time;
            s.NoteProperty(event.xproperty);
            break;
        case ClientMessage:
            // Answered here, from the message loop: a program that stopped reading its
            // messages is one the window manager may rightly call hung.
            AnswerPing(c_->display, event.xclient);
            break;
        case ReparentNotify:
            s.NoteParent(event.xreparent.parent != DefaultRootWindow(c_->display));
            break;
        case ConfigureNotify: {
            InputEvent moved{InputKind::Moved};
            moved.surface = id;
            POINT at;
            if (!s.NoteConfigure(event.xconfigure, &at)) break;
            moved.x = at.x - origin_.x;
            moved.y = at.y - origin_.y;
            c_->input.Push(moved);
            break;
        }
        default:
            break;
        }
    }

    std::unique_ptr<X11Connection> c_;
    bool sharedMemory_ = false;
    std::map<SurfaceId, std::unique_ptr<X11Surface>> surfaces_;
    std::map<Window, SurfaceId> byWindow_;
    SurfaceId grabbed_ = 0;
    POINT origin_;          // the primary monitor's corner, in logical pixels of the X screen
    Time userTime_ = 0;     // of the user's last key or button press; 0 before any
    Time serverTime_ = 0;   // the latest server time seen, for requests before any input
    POINT lastPress_ = {};  // on the real screen
};

}  // namespace

std::unique_ptr<SurfaceBackend> MakeX11ManagedBackend(SIZE* screenSize, RECT* desktop, int* depth,
                                                      std::string* error) {
    std::unique_ptr<X11Connection> connection = X11Connection::Open(error);
    if (!connection) return nullptr;
    // The program sees the primary monitor in logical pixels, as Windows shows a program
    // unaware of the DPI; a monitor's corner off the scale's grid is taken to the block it is in.
    const X11Monitors monitors = ReadX11Monitors(connection->display);
    const int f = connection->screen.factor;
    auto logical = [f](RECT r) { return RECT{r.left / f, r.top / f, r.right / f, r.bottom / f}; };
    const RECT primary = logical(monitors.primary);
    const POINT origin = {primary.left, primary.top};
    *screenSize = SIZE{primary.right - primary.left, primary.bottom - primary.top};
    *desktop = Shifted(logical(monitors.desktop), -origin.x, -origin.y);
    *depth = connection->depth == 32 ? 24 : connection->depth;
    return std::make_unique<X11ManagedBackend>(std::move(connection), origin);
}

}  // namespace layer
