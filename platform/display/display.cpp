#include "platform/display/display.h"

#include "platform/common/profile.h"
#include "platform/display/display_backend.h"
#include "platform/display/png_file.h"
#include "platform/gdi32/gdi_internal.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace layer {

namespace {

constexpr int kMaxScreenSide = 16384;

struct DisplayState {
    bool open = false;
    SharedPixels screen;
    std::unique_ptr<DisplayBackend> backend;
};

DisplayState& State() {
    static DisplayState state;
    return state;
}

// The backend the profile asks for: x11 by default where there is an X display.
std::string ChosenBackend(const Profile& profile) {
    if (!profile.display.empty()) return profile.display;
    const char* variable = std::getenv("DISPLAY");
    return variable && *variable ? "x11" : "headless";
}

bool SizeIsSane(int width, int height) {
    return width > 0 && width <= kMaxScreenSide && height > 0 && height <= kMaxScreenSide;
}

DisplayBackend* Backend() {
    DisplayOpen();
    return State().backend.get();
}

}  // namespace

void DisplayOpen() {
    DisplayState& state = State();
    if (state.open) return;
    state.open = true;
    const Profile& profile = CurrentProfile();
    // A nonsensical size in the environment must not become a huge allocation.
    const bool profileSizeValid = SizeIsSane(profile.screenWidth, profile.screenHeight);
    SIZE size = {profileSizeValid ? profile.screenWidth : 800, profileSizeValid ? profile.screenHeight : 600};
    int depth = 0;  // 0: the profile's
    const std::string wanted = ChosenBackend(profile);
    std::string error;
    if (wanted == "x11") {
        SIZE real = {};
        state.backend = MakeX11ManagedBackend(&real, &depth, &error);
        if (state.backend && SizeIsSane(real.cx, real.cy)) size = real;
    }
    state.screen = PixelStore::Make(size.cx, size.cy, PixelFromColorref(profile.sysColors[COLOR_BACKGROUND]));
    if (wanted == "x11-desktop") state.backend = MakeX11DesktopBackend(state.screen->Buffer(), &error);
    if (!state.backend) {
        if (!error.empty()) std::fprintf(stderr, "t98: %s; running headless\n", error.c_str());
        state.backend = MakeHeadlessBackend(profile.snapshotDir);
    }
    SetDisplayFormat(size.cx, size.cy, depth);
}

void DisplayClose() {
    DisplayState& state = State();
    state.backend.reset();
    // Contexts still drawing on the screen hold the pixels, but draw no more.
    if (state.screen) state.screen->Release();
    state.screen.reset();
    SetDisplayFormat(0, 0, 0);
    state.open = false;
}

std::string DisplayBackendName() { return Backend()->Name(); }

bool DisplayManagesWindows() { return Backend()->ManagesWindows(); }

PixelBuffer DisplayScreen() { return DisplayScreenPixels()->Buffer(); }

SharedPixels DisplayScreenPixels() {
    DisplayOpen();
    return State().screen;
}

void DisplayPresent(RECT changed) { Backend()->Present(DisplayScreen(), changed); }

bool DisplayWritePng(const std::string& path) { return WritePngFile(DisplayScreen(), path); }

void DisplayCreateSurface(SurfaceId id, const SurfaceLook& look) { Backend()->CreateSurface(id, look); }
void DisplayDestroySurface(SurfaceId id) { Backend()->DestroySurface(id); }
void DisplaySetLook(SurfaceId id, const SurfaceLook& look) { Backend()->SetLook(id, look); }
void DisplayPlaceSurface(SurfaceId id, RECT screenRect, SharedPixels pixels) {
    Backend()->PlaceSurface(id, screenRect, std::move(pixels));
}
void DisplayShowSurface(SurfaceId id, bool shown, bool activate) { Backend()->ShowSurface(id, shown, activate); }
void DisplayPresentSurface(SurfaceId id, RECT changed) { Backend()->PresentSurface(id, changed); }
void DisplayRaiseSurface(SurfaceId id) { Backend()->RaiseSurface(id); }
void DisplayGrabPointer(SurfaceId id) { Backend()->GrabPointer(id); }
void DisplayBeginMove(SurfaceId id, POINT screenPoint) { Backend()->BeginMove(id, screenPoint); }

int DisplayInputFd() {
    DisplayState& state = State();
    return state.backend ? state.backend->InputFd() : -1;
}

bool DisplayNextInput(InputEvent* event) {
    DisplayState& state = State();
    if (!event || !state.backend) return false;
    return state.backend->NextInput(event);
}

}  // namespace layer
