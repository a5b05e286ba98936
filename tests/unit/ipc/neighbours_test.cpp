// What a careless or hostile program of the same user may leave or hold in the
// runtime folder: junk among the records, idle connections, leftovers of dead
// processes. None of it may stop a call or pile up.
#include "platform/ipc/published_entries.h"
#include "platform/ipc/runtime_folder.h"
#include "platform/win32.h"
#include "support/idle_connections.h"
#include "support/test_window_class.h"
#include "unit/ipc/ipc_fixture.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;
using testing_ipc::RunInChild;
using testing_ipc::StandinPath;
using testing_ipc::WaitUntil;

namespace {

// The records folders that the junk test fills, each with a fifo and a link to /dev/zero.
const char* const kRecordKinds[] = {"windows", "services"};

class NeighboursTest : public IpcTest {
protected:
    void SetUp() override {
        IpcTest::SetUp();
        folder_ = layer::PrefixRuntimeFolder();
        ASSERT_FALSE(folder_.empty());
    }

    pid_t StartStandin(const char* program, const char* windowClass) {
        pid_t pid = children_.Start(StandinPath(program));
        EXPECT_TRUE(WaitUntil([&] { return SocketOf(pid) != "" && FindWindowA(windowClass, nullptr); })) << program;
        return pid;
    }

    // Sockets are named by pid in the runtime folder; an empty string means none exists yet.
    std::string SocketOf(pid_t pid) const {
        std::string path = folder_ + "/" + std::to_string(pid) + ".sock";
        return fs::exists(path) ? path : "";
    }

    // The files in a records folder whose names start with the pid.
    size_t FilesOf(pid_t pid, const char* kind) const {
        size_t count = 0;
        std::string prefix = std::to_string(pid) + ".";
        for (const auto& entry : fs::directory_iterator(folder_ + "/" + kind))
            count += entry.path().filename().string().rfind(prefix, 0) == 0;
        return count;
    }

    // The prefix's runtime folder, set in SetUp; every path in these tests is built under it.
    std::string folder_;
};

TEST_F(NeighboursTest, JunkAmongTheRecordsIsPassedOverWithoutWaiting) {
    pid_t standin = StartStandin("Tesmara.exe", "VintTesmara");
    std::vector<std::string> junk;
    for (const char* kind : kRecordKinds) {
        std::string records = folder_ + "/" + kind;
        // mkdir's result is not checked, so a folder that already exists is fine.
        mkdir(records.c_str(), 0700);
        junk.push_back(records + "/1.fifo");  // opening it for reading would wait for a writer
        ASSERT_EQ(mkfifo(junk.back().c_str(), 0600), 0);
        junk.push_back(records + "/1.zero");  // reading it would never end
        ASSERT_EQ(symlink("/dev/zero", junk.back().c_str()), 0);
    }
    // A record of a live process in every other respect, but far larger than any record.
    char key[17];
    snprintf(key, sizeof key, "%016llx", (static_cast<unsigned long long>(standin) << 32) | 0xEE);
    junk.push_back(folder_ + "/windows/" + std::to_string(standin) + "." + key);
    std::ofstream(junk.back()) << layer::ProcessStartTime(standin) << "\nOversized\n"
                               << std::string(100000, 'x') << "\n";
    // The lookups run in a forked child, so a read that blocks on the fifo or /dev/zero ends in a
    // kill at the time limit instead of hanging the test; each failure sets its own bit.
    int found = RunInChild([] {
        int result = 0;
        if (!FindWindowA("VintTesmara", nullptr)) result |= 1;
        if (FindWindowA("Oversized", nullptr)) result |= 2;
        DWORD instance = 0;
        DdeInitializeA(&instance, nullptr, APPCMD_CLIENTONLY, 0);
        HSZ progman = DdeCreateStringHandleA(instance, "PROGMAN", CP_WINANSI);
        if (DdeConnect(instance, progman, progman, nullptr)) result |= 4;
        return result;
    });
    EXPECT_EQ(found, 0) << "-1: a call never returned, 1: the window was not found, "
                           "2 or 4: junk was taken for a record";
    for (const std::string& path : junk) {
        // Every junk file must still be there, because lookups pass over it without removing it;
        // is_symlink is checked because exists follows the link to its target.
        EXPECT_TRUE(fs::is_symlink(path) || fs::exists(path)) << path << ": not ours to remove";
        fs::remove(path);
    }
}

// A DDE callback that answers every transaction with a non-null handle.
HDDEDATA CALLBACK AcceptingServer(UINT, UINT, HCONV, HSZ, HSZ, HDDEDATA, ULONG_PTR, ULONG_PTR) {
    return reinterpret_cast<HDDEDATA>(1);
}

TEST_F(NeighboursTest, ALinkInPlaceOfARecordsFolderIsNotPublishedThrough) {
    std::string elsewhere = prefix_ + "/elsewhere";
    fs::create_directory(elsewhere);
    // services is made a link to another folder before anything is published.
    fs::create_directory_symlink(elsewhere, folder_ + "/services");
    DWORD server = 0;
    ASSERT_EQ(DdeInitializeA(&server, AcceptingServer, 0, 0), static_cast<UINT>(DMLERR_NO_ERROR));
    // Registering the name must fail instead of publishing through the link, and the link's target
    // must stay empty.
    EXPECT_FALSE(DdeNameService(server, DdeCreateStringHandleA(server, "PROGMAN", CP_WINANSI), nullptr, DNS_REGISTER));
    EXPECT_TRUE(fs::is_empty(elsewhere));
    DdeUninitialize(server);
}

TEST_F(NeighboursTest, IdleConnectionsCostTheAnsweringProgramOnlyASlotEach) {
    pid_t pid = StartStandin("Tesmara.exe", "VintTesmara");
    HWND window = FindWindowA("VintTesmara", nullptr);
    IdleConnections idle;
    EXPECT_GE(idle.Open(SocketOf(pid), 200), 64u);
    for (int round = 0; round < 3; ++round) {
        char title[64] = {};
        DWORD_PTR length = 0;
        auto start = std::chrono::steady_clock::now();
        EXPECT_NE(SendMessageTimeoutA(window, WM_GETTEXT, sizeof title, reinterpret_cast<LPARAM>(title), SMTO_NORMAL,
                                      5000, &length),
                  0);
        EXPECT_STREQ(title, "Tesmara 98");
        // In each round the window must still answer WM_GETTEXT within a second while the idle
        // connections are held.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1)) << "round " << round;
        idle.Open(SocketOf(pid), 100);  // and more keep coming
    }
}

TEST_F(NeighboursTest, WhatDeadProcessesLeftIsSweptWhenAnotherStartsListening) {
    pid_t dead = StartStandin("Tesmara.exe", "VintTesmara");
    pid_t alive = StartStandin("Tesm.exe", "TTesmForm");
    std::string deadSocket = SocketOf(dead), aliveSocket = SocketOf(alive);
    kill(dead, SIGKILL);
    ASSERT_TRUE(children_.Exited(dead));
    // As a kill in the middle of publishing would leave it.
    std::ofstream(folder_ + "/windows/" + std::to_string(dead) + ".00000000000000ff.tmp") << "1\n";
    ASSERT_TRUE(fs::exists(deadSocket));
    // Two files for the dead pid: its window record and the leftover .tmp.
    ASSERT_EQ(FilesOf(dead, "windows"), 2u);

    // Creating a window makes this process publish, and that is when leftovers of ended processes
    // must be swept.
    RegisterTestWindowClass("SweepingWindow", DefWindowProcA);
    HWND window = CreateWindowExA(0, "SweepingWindow", "", WS_OVERLAPPEDWINDOW, 0, 0, 50, 50, nullptr, nullptr,
                                  nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(fs::exists(deadSocket));
    EXPECT_EQ(FilesOf(dead, "windows"), 0u);
    EXPECT_TRUE(fs::exists(aliveSocket));
    EXPECT_EQ(FilesOf(alive, "windows"), 1u);
    DestroyWindow(window);
}

// A record is removed only when its process is known to have ended, never because its start
// time could not be read (no descriptor free).
TEST_F(NeighboursTest, RecordsAreRemovedOnlyWhenTheirProcessIsKnownToHaveEnded) {
    pid_t ended = children_.Start(StandinPath("Tesmara.exe"));
    kill(ended, SIGKILL);
    ASSERT_TRUE(children_.Exited(ended));
    const pid_t self = getpid();
    const unsigned long long started = layer::ProcessStartTime(self);
    ASSERT_NE(started, 0u);
    // IsKnownEnded takes a pid and the start time expected for it; the reaped child's pid is free,
    // so it counts as ended.
    EXPECT_TRUE(layer::IsKnownEnded(ended, started)) << "the pid is free";
    // A start time later than the recorded one means the pid now belongs to another process.
    EXPECT_TRUE(layer::IsKnownEnded(self, started + 1)) << "a later process has the pid";
    EXPECT_FALSE(layer::IsKnownEnded(self, started));
    int outOfDescriptors = RunInChild([&] {
        // Duplicates stdin until dup fails, so no descriptor is left for reading a start time.
        while (dup(0) >= 0) {
        }
        // With EMFILE confirmed, the unreadable start time must not count as ended; the child
        // returns 0 on success.
        return errno == EMFILE && !layer::IsKnownEnded(self, started) ? 0 : 1;
    });
    EXPECT_EQ(outOfDescriptors, 0);
}

}  // namespace
