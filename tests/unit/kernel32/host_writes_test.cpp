// Writing host files whole: interrupted and short writes, writers at the same time, and waits
// that signals cannot stretch.
#include "platform/common/atomic_file.h"
#include "platform/common/poll_deadline.h"
#include "platform/common/write_all.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/time.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

void Ignore(int) {}

// Delivers SIGALRM every few milliseconds without SA_RESTART, so system calls are cut short.
class Interruptions {
public:
    explicit Interruptions(int everyMs) {
        struct sigaction action = {};
        action.sa_handler = Ignore;
        sigaction(SIGALRM, &action, &old_);
        itimerval timer = {{0, everyMs * 1000}, {0, everyMs * 1000}};
        setitimer(ITIMER_REAL, &timer, nullptr);
    }
    ~Interruptions() {
        itimerval off = {};
        setitimer(ITIMER_REAL, &off, nullptr);
        sigaction(SIGALRM, &old_, nullptr);
    }

private:
    struct sigaction old_;
};

// A thread that the alarms never interrupt, so they reach the thread under test.
template <typename Body>
std::thread ThreadWithoutAlarms(Body body) {
    sigset_t alarm, old;
    sigemptyset(&alarm);
    sigaddset(&alarm, SIGALRM);
    pthread_sigmask(SIG_BLOCK, &alarm, &old);
    std::thread thread(body);
    pthread_sigmask(SIG_SETMASK, &old, nullptr);
    return thread;
}

class AtomicFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        char name[] = "/tmp/t98-writes-XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        folder_ = name;
    }
    void TearDown() override { fs::remove_all(folder_); }
    std::string folder_;
};

TEST(WriteAllTest, ShortAndInterruptedWritesAreResumedUntilAllIsWritten) {
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    const std::string text(4 << 20, 'x');
    std::string received;
    // A slow reader keeps the pipe full, so the writer is interrupted part-way, again and again.
    std::thread reader = ThreadWithoutAlarms([&] {
        char buffer[4096];
        ssize_t got;
        while ((got = read(pipeFds[0], buffer, sizeof buffer)) != 0) {
            if (got > 0) received.append(buffer, static_cast<size_t>(got));
        }
    });
    int error;
    {
        Interruptions signals(1);
        error = layer::WriteAll(pipeFds[1], text.data(), text.size());
    }
    close(pipeFds[1]);
    reader.join();
    close(pipeFds[0]);
    EXPECT_EQ(error, 0);
    EXPECT_EQ(received.size(), text.size());
}

TEST_F(AtomicFileTest, WritersAtTheSameTimeEachLeaveAWholeTextAndNoTemporary) {
    const std::string path = folder_ + "/settings.reg";
    const std::string texts[] = {std::string(200000, 'a'), std::string(100000, 'b')};
    pid_t writers[2];
    for (int w = 0; w < 2; ++w) {
        writers[w] = fork();
        ASSERT_GE(writers[w], 0);
        if (writers[w] == 0) {
            for (int round = 0; round < 100; ++round)
                if (!layer::WriteFileAtomically(path, texts[w], 0644, layer::Durability::ForThisBootOnly)) _exit(1);
            _exit(0);
        }
    }
    int torn = 0;
    for (int alive = 2; alive > 0;) {
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        if (in && text.str() != texts[0] && text.str() != texts[1] && !text.str().empty()) ++torn;
        for (pid_t& writer : writers) {
            int status = 0;
            if (writer && waitpid(writer, &status, WNOHANG) == writer) {
                EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a write failed";
                writer = 0;
                --alive;
            }
        }
    }
    EXPECT_EQ(torn, 0);
    std::vector<std::string> left;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder_)) left.push_back(entry.path().filename());
    EXPECT_EQ(left, std::vector<std::string>{"settings.reg"});
}

TEST(PollWithDeadlineTest, SignalsDoNotStretchTheTimeout) {
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    pollfd never = {pipeFds[0], POLLIN, 0};
    auto start = std::chrono::steady_clock::now();
    int ready;
    std::chrono::steady_clock::duration waited;
    {
        // Signals faster than the timeout for a second: a wait that starts over after each one
        // would last until they stop.
        Interruptions signals(20);
        std::thread stopper = ThreadWithoutAlarms([] {
            std::this_thread::sleep_for(std::chrono::seconds(1));
            itimerval off = {};
            setitimer(ITIMER_REAL, &off, nullptr);
        });
        ready = layer::PollWithDeadline(&never, 1, 200);
        waited = std::chrono::steady_clock::now() - start;
        stopper.join();
    }
    close(pipeFds[0]);
    close(pipeFds[1]);
    EXPECT_EQ(ready, 0);
    EXPECT_GE(waited, std::chrono::milliseconds(200));
    EXPECT_LT(waited, std::chrono::milliseconds(700));
}

}  // namespace
