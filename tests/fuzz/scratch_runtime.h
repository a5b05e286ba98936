// A scratch prefix that is also the runtime folder where processes of the
// prefix meet: fuzzers that listen or publish do so in memory where the system
// offers it, and leave nothing behind.
#pragma once

#include "platform/common/profile.h"
#include "platform/ipc/runtime_folder.h"
#include "tests/fuzz/scratch_prefix.h"

#include <cstdlib>

inline void UseScratchRuntimeFolder() {
    static bool done = false;
    if (done) return;
    done = true;
    UseScratchPrefix();
    setenv("XDG_RUNTIME_DIR", layer::CurrentProfile().prefix.c_str(), 1);
    if (layer::PrefixRuntimeFolder().empty()) std::abort();
}
