// What a message to another process's window costs against one to a window
// of this process: SendMessageA of WM_NULL each way, and FindWindowA of a
// window of another process. The other process is the Tesmara.exe stand-in,
// also reached while idle connections are held on its socket.
#include "platform/common/profile.h"
#include "platform/ipc/runtime_folder.h"
#include "platform/win32.h"
#include "support/build_dir.h"
#include "support/idle_connections.h"
#include "support/scratch_machine.h"

#include <benchmark/benchmark.h>

#include <csignal>
#include <cstdlib>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) { return 0; }

namespace {

std::string StandinPath() { return BuildDir() + "/tools/standins/Tesmara.exe"; }

struct Windows {
    HWND local = nullptr;
    HWND remote = nullptr;
    pid_t standin = 0;
    ScratchMachine scratch;

    Windows() {
        layer::SetProfile(scratch.Prepare("ipc-bench"));
        WNDCLASSA wc{};
        wc.lpfnWndProc = DefWindowProcA;
        wc.lpszClassName = "BenchLocal";
        RegisterClassA(&wc);
        local = CreateWindowExA(0, "BenchLocal", "", WS_OVERLAPPEDWINDOW, 0, 0, 10, 10, nullptr, nullptr, nullptr,
                                nullptr);
        std::string program = StandinPath();
        std::string prefixSetting = "T98_PREFIX=" + scratch.prefix();
        char* argv[] = {&program[0], nullptr};
        char* envp[] = {&prefixSetting[0], const_cast<char*>("T98_DISPLAY=headless"), nullptr};
        posix_spawn(&standin, program.c_str(), nullptr, nullptr, argv, envp);
        for (int i = 0; i < 500 && !remote; ++i) {
            remote = FindWindowA("VintTesmara", nullptr);
            if (!remote) usleep(10000);
        }
    }
    ~Windows() {
        kill(standin, SIGKILL);
        waitpid(standin, nullptr, 0);
        scratch.Restore();
    }
};

Windows& TheWindows() {
    static Windows windows;
    return windows;
}

void BM_SendToThisProcess(benchmark::State& state) {
    HWND window = TheWindows().local;
    for (auto _ : state) benchmark::DoNotOptimize(SendMessageA(window, WM_NULL, 0, 0));
}
BENCHMARK(BM_SendToThisProcess);

void BM_SendToAnotherProcess(benchmark::State& state) {
    HWND window = TheWindows().remote;
    if (!window) state.SkipWithError("the stand-in did not start");
    for (auto _ : state) benchmark::DoNotOptimize(SendMessageA(window, WM_NULL, 0, 0));
}
BENCHMARK(BM_SendToAnotherProcess);

// The same while a neighbour holds 200 connections to the stand-in's socket that never send a request.
void BM_SendToAnotherProcessHeldByIdlePeers(benchmark::State& state) {
    HWND window = TheWindows().remote;
    if (!window) state.SkipWithError("the stand-in did not start");
    IdleConnections idle;
    std::string socket = layer::PrefixRuntimeFolder() + "/" + std::to_string(TheWindows().standin) + ".sock";
    for (int i = 0; i < 4; ++i) idle.Open(socket, 50);
    for (auto _ : state) benchmark::DoNotOptimize(SendMessageA(window, WM_NULL, 0, 0));
}
BENCHMARK(BM_SendToAnotherProcessHeldByIdlePeers);

void BM_FindWindowOfAnotherProcess(benchmark::State& state) {
    TheWindows();
    for (auto _ : state) benchmark::DoNotOptimize(FindWindowA("VintTesmara", nullptr));
}
BENCHMARK(BM_FindWindowOfAnotherProcess);

}  // namespace

BENCHMARK_MAIN();
