// Start-up to the first complete frame on a desktop, side by side in one run: the
// native installer with managed windows (T98_DISPLAY=x11), the same with the whole
// screen in one window (x11-desktop), a minimal Xlib client that maps and fills a
// window the dialog's size (the floor), and the Windows build under Wine, each on
// its own Xvfb at 1024 x 768 with the openbox window manager.
//
//   desktop_startup_bench [rounds=5] [setup.exe]
//
// Run from the build folder (or set T98_BUILD_DIR); the Windows program defaults to
// <build>/../win32/setup.exe under 32-bit Wine (a win64 build runs under wine64).
// The first complete frame is the last change of the root window's picture before
// it stays still for 400 ms (Wine's caret blinks every 500 ms).
#include "bench_support.h"
#include "scenarios/child_process.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

const int kStillMs = 400;
const int kTimeoutMs = 60000;

double Least(const std::vector<double>& values) { return *std::min_element(values.begin(), values.end()); }

// The desktop: Xvfb on a display number it picks itself, then openbox.
struct Desktop {
    std::string display;
    pid_t server = 0, manager = 0;
    Display* x = nullptr;

    explicit Desktop(const std::string& root) {
        const std::string numberFile = root + "/display";
        server = StartChild({{"/bin/sh", "-c", "exec Xvfb -displayfd 3 -br -screen 0 1024x768x24 -nolisten tcp 3>" +
                                                   numberFile},
                             {},
                             root,
                             "",
                             ""});
        for (int i = 0; i < 500 && display.empty(); ++i) {
            std::ifstream in(numberFile);
            std::string number;
            if (std::getline(in, number) && !number.empty()) display = ":" + number;
            usleep(10000);
        }
        setenv("DISPLAY", display.c_str(), 1);
        manager = StartChild({{"openbox", "--sm-disable"}, {}, root, "", ""});
        for (int i = 0; i < 500 && !x; ++i, usleep(10000)) x = XOpenDisplay(display.c_str());
        sleep(1);  // the window manager takes over the root window
    }
    ~Desktop() {
        if (x) XCloseDisplay(x);
        EndChild(manager);
        kill(server, SIGTERM);  // the server removes its lock and socket
        WaitChild(server, 5000);
    }

    size_t Picture() {
        XImage* image = XGetImage(x, DefaultRootWindow(x), 0, 0, 1024, 768, AllPlanes, ZPixmap);
        if (!image) return 0;
        size_t hash = std::hash<std::string_view>()(
            std::string_view(image->data, size_t(image->bytes_per_line) * size_t(image->height)));
        XDestroyImage(image);
        return hash;
    }

    // Starts the program and times it to the last change before the picture stays still.
    double FirstCompleteFrame(const ChildSpec& child) {
        const size_t empty = Picture();
        Clock::time_point start = Clock::now();
        pid_t program = StartChild(child);
        size_t last = empty;
        double lastChange = -1;
        while (lastChange < 0 || MillisecondsSince(start) - lastChange < kStillMs) {
            if (MillisecondsSince(start) > kTimeoutMs) break;
            size_t now = Picture();
            if (now != last) {
                last = now;
                lastChange = MillisecondsSince(start);
            }
            usleep(2000);
        }
        EndChild(program);
        // The next start begins on an empty screen again.
        for (int i = 0; i < 500 && Picture() != empty; ++i) usleep(10000);
        return lastChange;
    }
};

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 5;
    const std::string build = BuildDir();
    const std::string windowsSetup = argc > 2 ? argv[2] : build + "/../win32/setup.exe";
    if (rounds < 1 || !fs::is_regular_file(build + "/sample-product/setup")) {
        std::fprintf(stderr, "usage: desktop_startup_bench [rounds] [setup.exe]; build sample_product first, "
                             "and run it from the build folder or set T98_BUILD_DIR\n");
        return 2;
    }
    char pattern[] = "/tmp/t98-desktop-bench.XXXXXX";
    const std::string root = mkdtemp(pattern);
    const std::string product = build + "/sample-product";
    const bool withWine = fs::is_regular_file(windowsSetup);
    const bool wine32 = windowsSetup.find("win64") == std::string::npos;
    const std::string wine = wine32 ? "/usr/lib/wine/wine" : "/usr/lib/wine/wine64";
    std::map<std::string, std::string> wineEnv = {{"WINEPREFIX", root + "/wineprefix"},
                                                  {"WINEARCH", wine32 ? "win32" : "win64"},
                                                  {"WINEDEBUG", "-all"},
                                                  {"WINEDLLOVERRIDES", "mscoree,mshtml="}};
    {
        Desktop desktop(root);
        auto native = [&](const char* backend) {
            return ChildSpec{{product + "/setup"},
                             {{"T98_PREFIX", root + "/prefix"}, {"T98_DISPLAY", backend}, {"T98_SCREEN", "1024x768"},
                              {"T98_TIME_SCALE", "0"}, {"T98_SNAPSHOTS", ""}},
                             product, "", ""};
        };
        ChildSpec underWine{{wine, windowsSetup}, wineEnv, product, "", ""};
        // Neither side pays for a first start: a new Wine prefix, the layer's registry.
        desktop.FirstCompleteFrame(native("x11"));
        if (withWine) desktop.FirstCompleteFrame(underWine);

        ChildSpec floorClient{{build + "/bench/x11_floor_client"}, {}, product, "", ""};
        // The native sides and the floor take turns at going first.
        const std::vector<ChildSpec> sides = {native("x11"), native("x11-desktop"), floorClient};
        std::vector<std::vector<double>> times(sides.size());
        std::vector<double> wined;
        std::printf("round   x11  x11-desktop  floor   Wine  (ms to the first complete frame)\n");
        for (int i = 0; i < rounds; ++i) {
            std::vector<double> round(sides.size());
            for (size_t k = 0; k < sides.size(); ++k) {
                const size_t side = (k + size_t(i)) % sides.size();
                round[side] = desktop.FirstCompleteFrame(sides[side]);
                times[side].push_back(round[side]);
            }
            double c = withWine ? desktop.FirstCompleteFrame(underWine) : 0;
            wined.push_back(c);
            std::printf("%5d %6.1f %12.1f %6.1f %6.1f\n", i + 1, round[0], round[1], round[2], c);
        }
        const std::vector<double>&managed = times[0], &oneWindow = times[1], &floor = times[2];
        // On a busy machine the least of many rounds is the steadier figure; both are given.
        std::printf("\nmedians: x11 %.1f ms, x11-desktop %.1f ms, floor %.1f ms", Median(managed), Median(oneWindow),
                    Median(floor));
        if (withWine) std::printf(", Wine %.1f ms", Median(wined));
        std::printf("\nleast:   x11 %.1f ms, x11-desktop %.1f ms, floor %.1f ms", Least(managed), Least(oneWindow),
                    Least(floor));
        if (withWine) std::printf(", Wine %.1f ms", Least(wined));
        std::printf("\nx11 / x11-desktop: %.2f of the medians, %.2f of the least (goal at most 1)\n",
                    Median(managed) / Median(oneWindow), Least(managed) / Least(oneWindow));
        std::printf("x11 / floor: %.2f of the medians, %.2f of the least (goal at most 2)\n",
                    Median(managed) / Median(floor), Least(managed) / Least(floor));
        if (withWine)
            std::printf("x11 / Wine: %.2f of the medians, %.2f of the least\n", Median(managed) / Median(wined),
                        Least(managed) / Least(wined));
    }
    if (withWine) {
        ChildSpec stop{{"/usr/lib/wine/wineserver", "-k"}, wineEnv, root, "", ""};
        WaitChild(StartChild(stop), 10000);
    }
    fs::remove_all(root);
    return 0;
}
