// What a screen snapshot adds to every DisplayPresent: presents of an 800 x 600
// headless screen with and without a snapshot folder, side by side in one run. And what
// the scale factor adds to the x11 backend's present: a dialog-sized surface presented
// whole at scale 1 and 2 (needs $DISPLAY, e.g. under xvfb-run; reported as an error without).
//   display_present_bench [Google Benchmark options]
#include "platform/common/profile.h"
#include "platform/display/display.h"
#include "platform/display/display_backend.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace {

// A picture with detail, as a dialog over the tiled backdrop has, not a flat colour.
void FillWithDetail(layer::PixelBuffer pixels) {
    for (int y = 0; y < pixels.height; ++y)
        for (int x = 0; x < pixels.width; ++x)
            pixels.pixels[y * pixels.width + x] = ((x * 3 + y * 5) & 0x3F) | ((x / 8 + y / 8) & 0x7) << 16 | 0x4000;
}

void OpenScreen(const std::string& snapshotDir) {
    layer::Profile profile = layer::CurrentProfile();
    profile.display = "headless";
    profile.screenWidth = 800;
    profile.screenHeight = 600;
    profile.snapshotDir = snapshotDir;
    layer::SetProfile(profile);
    layer::DisplayClose();
    FillWithDetail(layer::DisplayScreen());
}

void PresentWithoutSnapshot(benchmark::State& state) {
    OpenScreen("");
    for (auto _ : state) layer::DisplayPresent(RECT{0, 0, 800, 600});
    layer::DisplayClose();
}

void PresentWithSnapshot(benchmark::State& state) {
    const auto folder = std::filesystem::temp_directory_path() / ("t98-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    OpenScreen(folder.string());
    for (auto _ : state) layer::DisplayPresent(RECT{0, 0, 800, 600});
    layer::DisplayClose();
    std::filesystem::remove_all(folder);
}

// The installer's dialog, 444 x 352, as an X window of the desktop at the factor given.
void PresentScaledSurface(benchmark::State& state) {
    layer::Profile profile = layer::CurrentProfile();
    profile.display = "x11";
    profile.scale = std::to_string(state.range(0));
    layer::SetProfile(profile);
    layer::DisplayClose();
    layer::SurfaceBackend* surfaces = layer::DisplaySurfaces();
    if (!surfaces) {
        state.SkipWithError("no X display");
        return;
    }
    const layer::SurfaceId id = 1;
    auto pixels = layer::PixelStore::Make(444, 352, 0);
    FillWithDetail(pixels->Buffer());
    layer::SurfaceLook look;
    look.title = "bench";
    look.className = "bench";
    surfaces->CreateSurface(id, look);
    surfaces->PlaceSurface(id, RECT{100, 100, 544, 452}, pixels);
    surfaces->ShowSurface(id, true, false);
    // Each present waits until the server has read the last one (shared memory), so the
    // server's part is in the figure too.
    for (auto _ : state) surfaces->PresentSurface(id, RECT{0, 0, 444, 352});
    surfaces->DestroySurface(id);
    layer::DisplayClose();
}

BENCHMARK(PresentScaledSurface)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);
BENCHMARK(PresentWithoutSnapshot)->Unit(benchmark::kMicrosecond);
BENCHMARK(PresentWithSnapshot)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
