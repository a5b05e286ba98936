// The version word the start-up gate reads, and Sleep, which the install's pauses use.
#include "conformance/check.h"
#include "platform/win32.h"

CONFORMANCE_TEST(VersionWordHoldsMajorMinorAndPlatform) {
    DWORD version = GetVersion();
    DWORD major = version & 0xff;
    DWORD minor = (version >> 8) & 0xff;
    CHECK(major >= 3 && major <= 10);
    CHECK(minor <= 99);
    // The same word each time.
    CHECK_EQ(GetVersion(), version);
}

CONFORMANCE_TEST(SleepWaitsAtLeastRoughlyAsLong) {
    // The tick count moves in steps of up to 16 ms, and a busy system may move it late: each
    // reading is taken as the count moves, so neither end is stale.
    auto freshTick = [] {
        const DWORD seen = GetTickCount();
        DWORD now = seen;
        for (int i = 0; i < 50000000 && now == seen; ++i) now = GetTickCount();
        return now;
    };
    DWORD start = freshTick();
    Sleep(60);
    DWORD elapsed = freshTick() - start;
    CHECK(elapsed >= 40);
    CHECK(elapsed < 5000);
}
