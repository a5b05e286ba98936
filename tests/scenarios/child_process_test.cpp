// The scenarios' own process handling: what a child started is ended with it.
#include "scenarios/child_process.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

namespace {

// Ended: no such process, or one that only waits to be reaped by whoever adopted it.
bool Ended(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    size_t close = text.rfind(')');
    return close == std::string::npos || text.compare(close, 3, ") Z") == 0;
}

TEST(ChildProcess, EndingAWrapperEndsWhatItStarted) {
    char name[] = "/tmp/t98-child-XXXXXX";
    int fd = mkstemp(name);
    ASSERT_GE(fd, 0);
    close(fd);
    // As strace runs the Program Manager: the wrapper forks the program and waits for it.
    pid_t wrapper = StartChild({{"/bin/sh", "-c", std::string("sleep 300 & echo $! > ") + name + "; wait"}, {}, "", "", ""});
    pid_t started = 0;
    for (int tries = 0; tries < 500 && !started; ++tries) {
        std::ifstream(name) >> started;
        if (!started) usleep(10000);
    }
    ASSERT_GT(started, 0);
    EndChild(wrapper);
    bool gone = false;
    for (int tries = 0; tries < 500 && !gone; ++tries) {
        gone = Ended(started);
        if (!gone) usleep(10000);
    }
    if (!gone) kill(started, SIGKILL);
    std::remove(name);
    EXPECT_TRUE(gone) << "the wrapper's child was left running";
}

}  // namespace
