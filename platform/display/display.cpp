#include "platform/display/display.h"

#include "platform/common/profile.h"
#include "platform/display/display_backend.h"
#include "platform/display/png_file.h"
#include "platform/gdi32/display_format.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace layer {

namespace {

constexpr int kMaxScreenSide = 16384;

struct DisplayState {
    bool open = false;
    SharedPixels screen;
    // Exactly one of the two while open; backend is whichever it is.
    std::unique_ptr<ScreenBackend> screenBackend;
    std::unique_ptr<SurfaceBackend> surfaceBackend;
    DisplayBackend* backend = nullptr;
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

// Copied text that would die with the program is handed on as it ends.
void SaveClipboardAtExit() {
    if (DisplayBackend* backend = State().backend)
        if (DesktopSelections* selections = backend->Selections()) selections->SaveClipboard();
}

DisplayBackend* Backend() {
    DisplayOpen();
    return State().backend;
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
    int depth = 0;      // 0: the profile's
    RECT desktop = {};  // empty: the screen alone
    const std::string wanted = ChosenBackend(profile);
    std::string error;
    if (wanted == "x11") {
        SIZE real = {};
        state.surfaceBackend = MakeX11ManagedBackend(&real, &desktop, &depth, &error);
        if (state.surfaceBackend && SizeIsSane(real.cx, real.cy)) size = real;
        else desktop = RECT{};
    }
    state.screen = PixelStore::Make(size.cx, size.cy, PixelFromColorref(profile.sysColors[COLOR_BACKGROUND]));
    if (wanted == "x11-desktop") state.screenBackend = MakeX11DesktopBackend(state.screen->Buffer(), &error);
    if (!state.surfaceBackend && !state.screenBackend) {
        if (!error.empty()) std::fprintf(stderr, "t98: %s; running headless\n", error.c_str());
        state.screenBackend = MakeHeadlessBackend(profile.snapshotDir);
    }
    state.backend = state.surfaceBackend ? static_cast<DisplayBackend*>(state.surfaceBackend.get())
                                         : state.screenBackend.get();
    SetDisplayFormat(size.cx, size.cy, depth);
    SetVirtualScreen(desktop);
    static const bool saveAtExit = std::atexit(SaveClipboardAtExit) == 0;
    (void)saveAtExit;
}

void DisplayClose() {
    DisplayState& state = State();
    state.backend = nullptr;
    state.surfaceBackend.reset();
    state.screenBackend.reset();
    // Contexts still drawing on the screen hold the pixels, but draw no more.
    if (state.screen) state.screen->Release();
    state.screen.reset();
    SetDisplayFormat(0, 0, 0);
    SetVirtualScreen(RECT{});
    state.open = false;
}

std::string DisplayBackendName() { return Backend()->Name(); }

DesktopSelections* DisplaySelections() { return Backend()->Selections(); }

SurfaceBackend* DisplaySurfaces() {
    DisplayOpen();
    return State().surfaceBackend.get();
}

PixelBuffer DisplayScreen() { return DisplayScreenPixels()->Buffer(); }

SharedPixels DisplayScreenPixels() {
    DisplayOpen();
    return State().screen;
}

void DisplayPresent(RECT changed) {
    DisplayOpen();
    if (ScreenBackend* backend = State().screenBackend.get()) backend->Present(DisplayScreen(), changed);
}

bool DisplayWritePng(const std::string& path) { return WritePngFile(DisplayScreen(), path); }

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
