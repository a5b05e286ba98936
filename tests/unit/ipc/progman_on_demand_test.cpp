// A conversation with "PROGMAN" when no Program Manager serves: the layer starts
// the profile's server and connects once it serves, within a bounded wait.
#include "platform/ipc/published_entries.h"
#include "platform/win32.h"
#include "support/test_window_class.h"
#include "unit/ipc/ipc_fixture.h"

#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>

namespace fs = std::filesystem;
using testing_ipc::ProgmanPath;
using testing_ipc::WaitUntil;

namespace {

std::vector<pid_t> ProgmanServers() {
    std::vector<pid_t> servers;
    for (const layer::PublishedEntry& entry : layer::ListEntries("services")) servers.push_back(entry.pid);
    return servers;
}

HDDEDATA CALLBACK AcceptingServer(UINT type, UINT, HCONV, HSZ, HSZ, HDDEDATA, ULONG_PTR, ULONG_PTR) {
    return reinterpret_cast<HDDEDATA>(static_cast<uintptr_t>(type == XTYP_CONNECT));
}

class ProgmanOnDemandTest : public IpcTest {
protected:
    void SetUp() override {
        IpcTest::SetUp();
        ASSERT_EQ(DdeInitializeA(&client_, nullptr, APPCMD_CLIENTONLY, 0), DMLERR_NO_ERROR);
        progman_ = DdeCreateStringHandleA(client_, "PROGMAN", CP_WINANSI);
    }
    void TearDown() override {
        DdeUninitialize(client_);
        if (localServer_) DdeUninitialize(localServer_);
        // Servers started on demand are this process's children, in sessions of their own.
        for (pid_t pid : ProgmanServers()) EndServer(pid);
        for (pid_t pid : startedScripts_) EndServer(pid);
        IpcTest::TearDown();
    }

    static void EndServer(pid_t pid) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }

    void UseServerProgram(const std::string& program) {
        layer::Profile profile = layer::CurrentProfile();
        profile.progmanProgram = program;
        layer::SetProfile(profile);
    }

    // A stand-in server that writes its pid to started.pid, then does `then` (a shell command).
    std::string Script(const std::string& name, const std::string& then) {
        std::string path = prefix_ + "/" + name;
        std::ofstream(path) << "#!/bin/sh\necho $$ > " << prefix_ << "/started.pid\n" << then << "\n";
        chmod(path.c_str(), 0755);
        return path;
    }
    pid_t ScriptPid() {
        pid_t pid = 0;
        std::ifstream(prefix_ + "/started.pid") >> pid;
        if (pid) startedScripts_.push_back(pid);
        return pid;
    }

    // The time DdeConnect took, in milliseconds; *conversation holds its result.
    long TimedConnect(HCONV* conversation) {
        auto start = std::chrono::steady_clock::now();
        *conversation = DdeConnect(client_, progman_, progman_, nullptr);
        return static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                     std::chrono::steady_clock::now() - start)
                                     .count());
    }

    BOOL Execute(HCONV conversation, const std::string& text) {
        return DdeClientTransaction(reinterpret_cast<LPBYTE>(const_cast<char*>(text.c_str())),
                                    static_cast<DWORD>(text.size() + 1), conversation, nullptr, CF_TEXT,
                                    XTYP_EXECUTE, 1000, nullptr) != nullptr;
    }

    DWORD client_ = 0;
    DWORD localServer_ = 0;
    HSZ progman_ = nullptr;
    std::vector<pid_t> startedScripts_;
};

TEST_F(ProgmanOnDemandTest, NoServerRunningStartsOneThatServesTheConversation) {
    UseServerProgram(ProgmanPath());
    HCONV conversation = nullptr;
    TimedConnect(&conversation);
    ASSERT_NE(conversation, nullptr);
    EXPECT_TRUE(Execute(conversation, "[CreateGroup(On Demand)]"));
    std::vector<pid_t> servers = ProgmanServers();
    ASSERT_EQ(servers.size(), 1u);
    EXPECT_NE(servers[0], getpid());
    EXPECT_NE(getsid(servers[0]), getsid(0)) << "detached from the program that started it";
    bool grouped = false;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(prefix_ + "/drive_c/users"))
        grouped = grouped || entry.path().filename() == "On Demand";
    EXPECT_TRUE(grouped);

    // The next conversation meets the same server.
    HCONV again = DdeConnect(client_, progman_, progman_, nullptr);
    EXPECT_NE(again, nullptr);
    EXPECT_EQ(ProgmanServers(), servers);
}

TEST_F(ProgmanOnDemandTest, ARunningServerIsUsedAtOnceAndNothingIsStarted) {
    UseServerProgram(Script("progman", "exit 0"));
    ASSERT_EQ(DdeInitializeA(&localServer_, AcceptingServer, 0, 0), DMLERR_NO_ERROR);
    ASSERT_TRUE(DdeNameService(localServer_, DdeCreateStringHandleA(localServer_, "PROGMAN", CP_WINANSI), nullptr,
                               DNS_REGISTER));
    HCONV conversation = nullptr;
    EXPECT_LT(TimedConnect(&conversation), 1000);
    EXPECT_NE(conversation, nullptr);
    EXPECT_FALSE(fs::exists(prefix_ + "/started.pid"));
}

// Turned off, missing, ending at once or never serving: no conversation, and the wait is bounded.
TEST_F(ProgmanOnDemandTest, WithoutAServerThatServesNoConversationOpens) {
    const struct {
        const char* name;
        std::string program;
        long maxMs;
    } cases[] = {
        {"turned off", "off", 1000},
        {"missing", prefix_ + "/no-such-progman", 1000},
        {"ending at once", Script("failing", "exit 1"), 3000},
        {"never serving", Script("hanging", "exec sleep 30"), 8000},
    };
    for (const auto& c : cases) {
        fs::remove(prefix_ + "/started.pid");
        UseServerProgram(c.program);
        HCONV conversation = nullptr;
        EXPECT_LT(TimedConnect(&conversation), c.maxMs) << c.name;
        EXPECT_EQ(conversation, nullptr) << c.name;
        EXPECT_EQ(DdeGetLastError(client_), static_cast<UINT>(DMLERR_NO_CONV_ESTABLISHED)) << c.name;
        ScriptPid();
    }
    EXPECT_TRUE(ProgmanServers().empty());
}

TEST_F(ProgmanOnDemandTest, StartedOnDemandTheServerEndsByItselfWhenIdle) {
    pid_t server = children_.Start(ProgmanPath(), {"--exit-when-idle", "1"});
    ASSERT_TRUE(WaitUntil([] { return !ProgmanServers().empty(); }));
    HCONV conversation = DdeConnect(client_, progman_, progman_, nullptr);
    ASSERT_NE(conversation, nullptr);
    EXPECT_TRUE(Execute(conversation, "[CreateGroup(Busy)]"));
    EXPECT_TRUE(children_.Exited(server, 6000));
    EXPECT_TRUE(ProgmanServers().empty());
}

// Two programs meeting no server at the same moment start two: only one serves the prefix.
TEST_F(ProgmanOnDemandTest, OfServersStartedTogetherOneServes) {
    pid_t first = children_.Start(ProgmanPath(), {"--exit-when-idle", "60"});
    pid_t second = children_.Start(ProgmanPath(), {"--exit-when-idle", "60"});
    ASSERT_TRUE(WaitUntil([] { return !ProgmanServers().empty(); }));
    pid_t loser = ProgmanServers()[0] == first ? second : first;
    EXPECT_TRUE(children_.Exited(loser));
    EXPECT_EQ(ProgmanServers().size(), 1u);
}

// An idle server withdraws its name, then answers what is on its way for a moment: a program
// that meets no server then starts one, which must serve although the old one has not ended yet.
TEST_F(ProgmanOnDemandTest, AProgramConnectingWhileAnIdleServerWindsDownGetsItsConversation) {
    UseServerProgram(ProgmanPath());
    for (int delayMs : {0, 300, 700, 1500}) {
        pid_t idle = children_.Start(ProgmanPath(), {"--exit-when-idle", "1"});
        ASSERT_TRUE(WaitUntil([] { return !ProgmanServers().empty(); })) << delayMs;
        ASSERT_TRUE(WaitUntil([] { return ProgmanServers().empty(); })) << "withdrawn when idle, " << delayMs;
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
        HCONV conversation = DdeConnect(client_, progman_, progman_, nullptr);
        ASSERT_NE(conversation, nullptr) << "after " << delayMs << " ms";
        EXPECT_TRUE(Execute(conversation, "[CreateGroup(Late)]")) << delayMs;
        DdeDisconnect(conversation);
        EXPECT_TRUE(children_.Exited(idle)) << delayMs;
        for (pid_t pid : ProgmanServers()) EndServer(pid);
    }
}

TEST_F(ProgmanOnDemandTest, AServerStartedOnDemandIsReapedWhenItEnds) {
    UseServerProgram(ProgmanPath());
    HCONV conversation = DdeConnect(client_, progman_, progman_, nullptr);
    ASSERT_NE(conversation, nullptr);
    DdeDisconnect(conversation);
    pid_t server = ProgmanServers().at(0);
    kill(server, SIGTERM);
    std::string stat = "/proc/" + std::to_string(server) + "/stat";
    EXPECT_TRUE(WaitUntil([&] { return !fs::exists(stat); })) << "left a zombie";
}

// While a slow server starts, the waiting program still answers a message sent from elsewhere.
TEST_F(ProgmanOnDemandTest, WhileAServerStartsTheProgramKeepsAnsweringOtherProcesses) {
    UseServerProgram(Script("slow-progman", "sleep 2\nexec " + ProgmanPath() + " \"$@\""));
    RegisterTestWindowClass("WaitingForProgman", DefWindowProcA);
    HWND window = CreateWindowExA(0, "WaitingForProgman", "Still here", WS_OVERLAPPEDWINDOW, 0, 0, 50, 50, nullptr,
                                  nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    pid_t asker = fork();
    ASSERT_GE(asker, 0);
    if (asker == 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        char title[32] = {};
        DWORD_PTR length = 0;
        LRESULT sent = SendMessageTimeoutA(FindWindowA("WaitingForProgman", nullptr), WM_GETTEXT, sizeof title,
                                           reinterpret_cast<LPARAM>(title), SMTO_NORMAL, 1000, &length);
        _exit(sent && strcmp(title, "Still here") == 0 ? 0 : 1);
    }
    HCONV conversation = nullptr;
    long waited = TimedConnect(&conversation);
    int status = -1;
    waitpid(asker, &status, 0);
    EXPECT_NE(conversation, nullptr);
    EXPECT_GE(waited, 1500);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the message went unanswered";
    ScriptPid();
    DestroyWindow(window);
}

}  // namespace
