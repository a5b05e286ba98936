// What a conversation with "PROGMAN" costs when the Program Manager already
// serves, against one that must first start it on demand; and what the drive
// map adds to resolving a path and to naming a host path, with no mapped
// drives against three.
#include "platform/common/profile.h"
#include "platform/ipc/published_entries.h"
#include "platform/kernel32/paths.h"
#include "platform/win32.h"
#include "support/build_dir.h"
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

std::string ProgmanPath() { return BuildDir() + "/tools/progman/progman"; }

// A fresh prefix and desktop with a DDE client; servers of the prefix are ended on request and
// by Close, which runs before the layer's own statics go.
struct Machine {
    ScratchMachine scratch;
    DWORD client = 0;
    HSZ progman = nullptr;

    Machine() {
        layer::Profile profile = scratch.Prepare("progman-bench");
        profile.progmanProgram = ProgmanPath();
        layer::SetProfile(profile);
        DdeInitializeA(&client, nullptr, APPCMD_CLIENTONLY, 0);
        progman = DdeCreateStringHandleA(client, "PROGMAN", CP_WINANSI);
    }
    void Close() {
        EndServers();
        DdeUninitialize(client);
        scratch.Restore();
    }
    void EndServers() {
        for (const layer::PublishedEntry& entry : layer::ListEntries("services")) {
            kill(entry.pid, SIGKILL);
            waitpid(entry.pid, nullptr, 0);
        }
    }
    bool Connect() {
        HCONV conversation = DdeConnect(client, progman, progman, nullptr);
        if (conversation) DdeDisconnect(conversation);
        return conversation != nullptr;
    }
};

Machine& TheMachine() {
    static Machine* machine = new Machine;
    return *machine;
}

void BM_ConnectToARunningServer(benchmark::State& state) {
    Machine& machine = TheMachine();
    if (!machine.Connect()) state.SkipWithError("the Program Manager did not start");
    for (auto _ : state) benchmark::DoNotOptimize(machine.Connect());
}
BENCHMARK(BM_ConnectToARunningServer)->Unit(benchmark::kMicrosecond);

void BM_ConnectStartingTheServer(benchmark::State& state) {
    Machine& machine = TheMachine();
    for (auto _ : state) {
        state.PauseTiming();
        machine.EndServers();
        state.ResumeTiming();
        if (!machine.Connect()) state.SkipWithError("the Program Manager did not start");
    }
}
BENCHMARK(BM_ConnectStartingTheServer)->Unit(benchmark::kMicrosecond)->Iterations(20);

void MapDrives(int count) {
    layer::Profile profile = layer::CurrentProfile();
    profile.drives.clear();
    for (int i = 0; i < count; ++i) profile.drives.push_back({static_cast<char>('D' + i), "/usr/share", i == 0});
    layer::SetProfile(profile);
}

void BM_ResolveAPathOnC(benchmark::State& state) {
    TheMachine();
    MapDrives(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(layer::ResolveWindowsPath("C:\\Program Files\\Tesmara.exe"));
    MapDrives(0);
}
BENCHMARK(BM_ResolveAPathOnC)->Arg(0)->Arg(3);

void BM_NameAHostPath(benchmark::State& state) {
    TheMachine();
    MapDrives(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(layer::WindowsPathFromHost("/usr/bin/env"));
    MapDrives(0);
}
BENCHMARK(BM_NameAHostPath)->Arg(0)->Arg(3);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    TheMachine().Close();
    return 0;
}
