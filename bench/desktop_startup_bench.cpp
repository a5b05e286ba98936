// Start-up to the first complete frame on a desktop, side by side in one run: the
// native installer with managed windows (T98_DISPLAY=x11), the same on a desktop
// that announces an accessibility bus (at-spi2-core's bus configuration, named in
// the root window's AT_SPI_BUS), the same with the whole screen in one window
// (x11-desktop), a minimal Xlib client that maps and fills a window the dialog's
// size (the floor), and the Windows build under Wine, each on its own Xvfb at
// 1024 x 768 with the openbox window manager.
//
//   desktop_startup_bench [rounds=5] [setup.exe]
//
// Run from the build folder (or set T98_BUILD_DIR); the Windows program defaults to
// <build>/../win32/setup.exe under 32-bit Wine (a win64 build runs under wine64).
// The first complete frame is the last change of the root window's picture before
// it stays still for 400 ms (Wine's caret blinks every 500 ms).
#include "bench_support.h"
#include "scenarios/child_process.h"

#include <X11/Xatom.h>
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

    // Announces an accessibility bus on the root window, or none ("").
    void AnnounceAccessibilityBus(const std::string& address) {
        const Atom property = XInternAtom(x, "AT_SPI_BUS", False);
        if (address.empty())
            XDeleteProperty(x, DefaultRootWindow(x), property);
        else
            XChangeProperty(x, DefaultRootWindow(x), property, XA_STRING, 8, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(address.data()), int(address.size()));
        XSync(x, False);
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

const char kAccessibilityBusConfig[] = "/usr/share/defaults/at-spi2/accessibility.conf";

// An accessibility bus as a desktop runs it; address "" when at-spi2-core is not installed.
struct AccessibilityBus {
    pid_t daemon = 0;
    std::string address;

    explicit AccessibilityBus(const std::string& root) {
        if (!fs::is_regular_file(kAccessibilityBusConfig) || !fs::is_regular_file("/usr/bin/dbus-daemon")) return;
        const std::string addressFile = root + "/a11y-bus";
        daemon = StartChild({{"/usr/bin/dbus-daemon", std::string("--config-file=") + kAccessibilityBusConfig, "--nofork",
                              "--print-address"},
                             {},
                             root,
                             "",
                             addressFile});
        // The daemon's complaints share the file: the address is the line that is one.
        for (int i = 0; i < 500 && address.empty(); ++i, usleep(10000)) {
            std::ifstream in(addressFile);
            for (std::string line; address.empty() && std::getline(in, line);)
                if (line.rfind("unix:", 0) == 0) address = line;
        }
    }
    ~AccessibilityBus() {
        if (daemon) EndChild(daemon);
    }
};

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
        AccessibilityBus bus(root);
        auto native = [&](const char* backend) {
            return ChildSpec{{product + "/setup"},
                             {{"T98_PREFIX", root + "/prefix"}, {"T98_DISPLAY", backend}, {"T98_SCREEN", "1024x768"},
                              {"T98_TIME_SCALE", "0"}, {"T98_SNAPSHOTS", ""},
                              // Only the root window names a bus: not the caller's own session.
                              {"DBUS_SESSION_BUS_ADDRESS", ""}, {"XDG_RUNTIME_DIR", ""}},
                             product, "", ""};
        };
        ChildSpec underWine{{wine, windowsSetup}, wineEnv, product, "", ""};
        // Neither side pays for a first start: a new Wine prefix, the layer's registry.
        desktop.FirstCompleteFrame(native("x11"));
        if (withWine) desktop.FirstCompleteFrame(underWine);

        ChildSpec floorClient{{build + "/bench/x11_floor_client"}, {}, product, "", ""};
        const bool withBus = !bus.address.empty();
        // Each side a first start to its first complete frame; the accessible one with a bus
        // named on the root window for its run only.
        std::vector<std::function<double()>> sides = {
            [&] { return desktop.FirstCompleteFrame(native("x11")); },
            [&] { return desktop.FirstCompleteFrame(native("x11-desktop")); },
            [&] { return desktop.FirstCompleteFrame(floorClient); },
        };
        if (withBus)
            sides.push_back([&] {
                desktop.AnnounceAccessibilityBus(bus.address);
                const double ms = desktop.FirstCompleteFrame(native("x11"));
                desktop.AnnounceAccessibilityBus("");
                return ms;
            });
        std::vector<std::vector<double>> times(sides.size());
        std::vector<double> wined;
        std::printf("round   x11  x11-desktop  floor  x11+a11y-bus   Wine  (ms to the first complete frame)\n");
        for (int i = 0; i < rounds; ++i) {
            // The native sides and the floor take turns at going first.
            std::vector<double> round(4, 0.0);
            for (size_t k = 0; k < sides.size(); ++k) {
                const size_t side = (k + size_t(i)) % sides.size();
                round[side] = sides[side]();
                times[side].push_back(round[side]);
            }
            double c = withWine ? desktop.FirstCompleteFrame(underWine) : 0;
            wined.push_back(c);
            std::printf("%5d %6.1f %12.1f %6.1f %13.1f %6.1f\n", i + 1, round[0], round[1], round[2], round[3], c);
        }
        const std::vector<double>&managed = times[0], &oneWindow = times[1], &floor = times[2];
        if (withBus) {
            const std::vector<double>& accessible = times[3];
            std::printf("\nx11 with / without an accessibility bus: %.2f of the medians, %.2f of the least\n",
                        Median(accessible) / Median(managed), Least(accessible) / Least(managed));
        }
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
