// The machine profile read from arbitrary T98_* variables: whatever they hold,
// every setting ends within its range (a malformed value keeps the default),
// and every named fault is found.
#include "platform/common/profile.h"
#include "platform/win32.h"
#include "tests/fuzz/fuzz_fields.h"

#include <cmath>
#include <cstdlib>
#include <string>

namespace {

const char* const kVariables[] = {"T98_PREFIX", "T98_WINVER",     "T98_SCREEN", "T98_DEPTH",    "T98_COLORS",
                                  "T98_DISPLAY", "T98_TIME_SCALE", "T98_FAULTS", "T98_SNAPSHOTS"};

bool Within(int value, int low, int high) { return value >= low && value <= high; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzFields fields(data, size);
    std::string faults;
    for (const char* variable : kVariables) {
        std::string text = fields.Text();
        setenv(variable, text.c_str(), 1);
        if (std::string(variable) == "T98_FAULTS") faults = text;
    }
    layer::ReloadProfileFromEnvironment();
    const layer::Profile& profile = layer::CurrentProfile();
    int depth = profile.screenDepth;
    if (!Within(profile.screenWidth, 1, 16384) || !Within(profile.screenHeight, 1, 16384) ||
        (depth != 4 && depth != 8 && depth != 16 && depth != 24 && depth != 32) || std::isnan(profile.timeScale) ||
        profile.timeScale < 0 || profile.timeScale > 1000 || profile.prefix.empty() || profile.prefix[0] != '/' ||
        GetVersion() != profile.version)
        std::abort();
    for (uint32_t colour : profile.sysColors)
        if (colour > 0xFFFFFF) std::abort();
    for (size_t start = 0, end; start <= faults.size(); start = end + 1) {
        end = faults.find(',', start);
        if (end == std::string::npos) end = faults.size();
        if (!layer::FaultEnabled(faults.substr(start, end - start).c_str())) std::abort();
    }
    return 0;
}
