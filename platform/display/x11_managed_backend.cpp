// The x11 backend: every top-level window is an X window of the desktop, managed
// by its window manager. Events are mapped back to the surface they belong to;
// the desktop's moves, close requests and focus come back as input events.
#include "platform/common/rect.h"
#include "platform/display/display_backend.h"
#include "platform/display/x11_surface.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <deque>
#include <map>

namespace layer {
namespace {

bool attachFailed = false;

int NoteAttachFailure(Display*, XErrorEvent*) {
    attachFailed = true;
    return 0;
}

// Shared memory works only with a server on this machine that offers it: try a small segment.
bool SharedMemoryWorks(Display* display) {
    if (!XShmQueryExtension(display)) return false;
    XShmSegmentInfo segment{};
    segment.shmid = shmget(IPC_PRIVATE, 4096, IPC_CREAT | 0600);
    if (segment.shmid < 0) return false;
    segment.shmaddr = static_cast<char*>(shmat(segment.shmid, nullptr, 0));
    shmctl(segment.shmid, IPC_RMID, nullptr);
    if (segment.shmaddr == reinterpret_cast<char*>(-1)) return false;
    XSync(display, False);
    attachFailed = false;
    XErrorHandler previous = XSetErrorHandler(NoteAttachFailure);
    XShmAttach(display, &segment);
    XSync(display, False);
    XSetErrorHandler(previous);
    const bool works = !attachFailed;
    if (works) XShmDetach(display, &segment);
    XSync(display, False);
    shmdt(segment.shmaddr);
    return works;
}

class X11ManagedBackend : public DisplayBackend {
public:
    explicit X11ManagedBackend(std::unique_ptr<X11Connection> connection)
        : c_(std::move(connection)), sharedMemory_(SharedMemoryWorks(c_->display)) {}
    ~X11ManagedBackend() override {
        surfaces_.clear();
        XSync(c_->display, False);
    }

    const char* Name() const override { return "x11"; }
    bool ManagesWindows() const override { return true; }
    // The screen is off-screen: what is drawn on the desktop's context stays there.
    void Present(const PixelBuffer&, RECT) override {}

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
        if (X11Surface* s = Find(id)) s->Place(rect, std::move(pixels));
        Sent();
    }
    void ShowSurface(SurfaceId id, bool shown, bool activate) override {
        if (X11Surface* s = Find(id)) s->Show(shown, activate);
        Sent();
    }
    void PresentSurface(SurfaceId id, RECT changed) override {
        if (X11Surface* s = Find(id)) s->Present(changed);
        Sent();
    }
    void RaiseSurface(SurfaceId id) override {
        X11Surface* s = Find(id);
        if (!s || !s->shown) return;
        SendToRoot(s->XWindow(), "_NET_ACTIVE_WINDOW", {1 /* an application */, CurrentTime, 0});
    }
    void GrabPointer(SurfaceId id) override {
        Display* display = c_->display;
        X11Surface* s = Find(id);
        grabbed_ = s && s->shown ? id : 0;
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
        SendToRoot(s->XWindow(), "_NET_WM_MOVERESIZE", {at.x, at.y, 8 /* move */, Button1, 1});
    }

    int InputFd() const override { return c_->readyFd; }
    bool NextInput(InputEvent* event) override {
        if (c_->pending.empty()) HandlePendingEvents();
        return c_->TakePending(event);
    }

private:
    // After requests: replies read meanwhile may have queued events, which must not wait unseen.
    void Sent() {
        XFlush(c_->display);
        c_->WakeIfQueued();
    }

    X11Surface* Find(SurfaceId id) {
        auto it = surfaces_.find(id);
        return it == surfaces_.end() ? nullptr : it->second.get();
    }

    void SendToRoot(Window window, const char* type, std::initializer_list<long> data) {
        Display* display = c_->display;
        XEvent message{};
        message.xclient.type = ClientMessage;
        message.xclient.window = window;
        message.xclient.message_type = XInternAtom(display, type, False);
        message.xclient.format = 32;
        int i = 0;
        for (long value : data) message.xclient.data.l[i++] = value;
        XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask,
                   &message);
        Sent();
    }

    void Push(InputKind kind, SurfaceId id, int x = 0, int y = 0, int button = 0) {
        InputEvent event{kind};
        event.surface = id;
        event.x = x;
        event.y = y;
        event.button = button;
        c_->pending.push_back(event);
    }

    // Where the window manager put the surface, as the notice itself tells: asking the server
    // instead may catch a frame the window manager has not moved into place yet, and nothing
    // follows when it does. A real notice gives the place on the root window only while the
    // window is not framed; the window manager's own (synthetic) notice always does.
    void NoteWhereItIs(SurfaceId id, X11Surface& s, const XConfigureEvent& e) {
        if (e.serial < s.placedAt || (s.framed && !e.send_event)) return;
        if (e.x == s.rect.left && e.y == s.rect.top) return;
        s.rect = RectOffset(s.rect, e.x - s.rect.left, e.y - s.rect.top);
        Push(InputKind::Moved, id, e.x, e.y);
    }

    void HandleEvent(XEvent& event) {
        auto found = byWindow_.find(event.xany.window);
        if (found == byWindow_.end()) return;
        const SurfaceId id = found->second;
        X11Surface& s = *surfaces_[id];
        // Pointer positions are reported on the screen as the layer knows the surface to be.
        switch (event.type) {
        case Expose: {
            const XExposeEvent& e = event.xexpose;
            s.Present(RECT{e.x, e.y, e.x + e.width, e.y + e.height});
            break;
        }
        case ReparentNotify:
            s.framed = event.xreparent.parent != DefaultRootWindow(c_->display);
            break;
        case ConfigureNotify:
            if (s.shown) NoteWhereItIs(id, s, event.xconfigure);
            break;
        case MotionNotify:
            Push(InputKind::MouseMove, id, s.rect.left + event.xmotion.x, s.rect.top + event.xmotion.y);
            break;
        case ButtonPress:
        case ButtonRelease: {
            const XButtonEvent& e = event.xbutton;
            // Buttons 4 and up are the wheel and side buttons, which nothing here uses.
            if (e.button < Button1 || e.button > Button3) break;
            Push(event.type == ButtonPress ? InputKind::ButtonDown : InputKind::ButtonUp, id, s.rect.left + e.x,
                 s.rect.top + e.y, int(e.button));
            break;
        }
        case KeyPress:
        case KeyRelease:
            AppendKeyEvents(event.xkey, id, &c_->pending);
            break;
        case FocusIn:
        case FocusOut:
            // Focus moving because of a grab says nothing about which window is active.
            if (event.xfocus.mode == NotifyGrab || event.xfocus.mode == NotifyUngrab) break;
            if (event.xfocus.detail == NotifyPointer || event.xfocus.detail == NotifyInferior) break;
            Push(event.type == FocusIn ? InputKind::FocusGained : InputKind::FocusLost, id);
            break;
        case ClientMessage:
            if (event.xclient.message_type == XInternAtom(c_->display, "WM_PROTOCOLS", False) &&
                Atom(event.xclient.data.l[0]) == XInternAtom(c_->display, "WM_DELETE_WINDOW", False))
                Push(InputKind::CloseRequest, id);
            break;
        default:
            break;
        }
    }

    void HandlePendingEvents() {
        while (XPending(c_->display) > 0) {
            XEvent event;
            XNextEvent(c_->display, &event);
            HandleEvent(event);
        }
    }

    std::unique_ptr<X11Connection> c_;
    bool sharedMemory_ = false;
    std::map<SurfaceId, std::unique_ptr<X11Surface>> surfaces_;
    std::map<Window, SurfaceId> byWindow_;
    SurfaceId grabbed_ = 0;
};

}  // namespace

std::unique_ptr<DisplayBackend> MakeX11ManagedBackend(SIZE* screenSize, int* depth, std::string* error) {
    std::unique_ptr<X11Connection> connection = X11Connection::Open(error);
    if (!connection) return nullptr;
    Display* display = connection->display;
    *screenSize = SIZE{DisplayWidth(display, DefaultScreen(display)), DisplayHeight(display, DefaultScreen(display))};
    *depth = connection->depth == 32 ? 24 : connection->depth;
    return std::make_unique<X11ManagedBackend>(std::move(connection));
}

}  // namespace layer
