// What a durable registry costs: RegSetValueExA of one string value with the
// hive's log synced at every commit (as the layer runs it) side by side with
// the same write synced only at checkpoints, on a disk-backed folder.
//   registry_write_bench [--benchmark options]   (T98_BENCH_FOLDER: where the hive goes, default /var/tmp)
#include "platform/advapi32/hive_database.h"
#include "platform/common/profile.h"
#include "platform/win32.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) { return 0; }

namespace {

struct ScratchHive {
    std::string prefix;

    ScratchHive() {
        const char* base = std::getenv("T98_BENCH_FOLDER");
        std::string pattern = std::string(base ? base : "/var/tmp") + "/t98-registry-bench-XXXXXX";
        prefix = mkdtemp(pattern.data());
        layer::Profile profile = layer::CurrentProfile();
        profile.prefix = prefix;
        profile.display = "headless";
        layer::SetProfile(profile);
    }
    ~ScratchHive() { std::filesystem::remove_all(prefix); }
};

ScratchHive& Hive() {
    static ScratchHive hive;
    return hive;
}

void SetValues(benchmark::State& state, const char* synchronous) {
    Hive();
    sqlite3_exec(layer::registry::HiveDatabase(), synchronous, nullptr, nullptr, nullptr);
    HKEY key = nullptr;
    RegCreateKeyExA(HKEY_LOCAL_MACHINE, "Software\\Vintrel\\Bench", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                    nullptr);
    // A new text each time: a value set to what it holds already writes nothing.
    char text[64];
    unsigned round = 0;
    for (auto _ : state) {
        int length = std::snprintf(text, sizeof text, "C:\\Program Files\\Vintrel\\%u\\Tesmara.exe", ++round);
        if (RegSetValueExA(key, "", 0, REG_SZ, reinterpret_cast<const BYTE*>(text), DWORD(length + 1)) != ERROR_SUCCESS)
            state.SkipWithError("RegSetValueExA failed");
    }
    RegCloseKey(key);
    sqlite3_exec(layer::registry::HiveDatabase(), "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
}

void SetValueDurable(benchmark::State& state) { SetValues(state, "PRAGMA synchronous=FULL"); }
void SetValueSyncedAtCheckpoints(benchmark::State& state) { SetValues(state, "PRAGMA synchronous=NORMAL"); }

BENCHMARK(SetValueDurable)->UseRealTime();
BENCHMARK(SetValueSyncedAtCheckpoints)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
