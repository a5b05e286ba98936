// The Program Manager for the Linux layer: answers DDE service and topic
// "PROGMAN" for the processes of one prefix, keeping groups as Start Menu folders
// and showing them, and the prefix's file types, on the user's desktop.
#include "platform/common/profile.h"
#include "platform/ipc/runtime_folder.h"
#include "platform/user32/event_sources.h"
#include "platform/win32.h"
#include "tools/progman/file_types.h"
#include "tools/progman/hive_watch.h"
#include "tools/progman/progman_session.h"
#include "tools/progman/sibling_program.h"
#include "tools/progman/start_menu_groups.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <sys/prctl.h>
#include <unistd.h>

namespace {

// Larger executes are refused unread: no client of ours sends more.
constexpr DWORD kMaxExecuteBytes = 16384;

ProgmanSession session;
HSZ progmanName;
volatile sig_atomic_t stopping = 0;
std::chrono::steady_clock::time_point lastRequest = std::chrono::steady_clock::now();

bool IsProgman(HSZ hsz) { return DdeCmpStringHandles(hsz, progmanName) == 0; }

HDDEDATA Flag(UINT flag) { return reinterpret_cast<HDDEDATA>(static_cast<uintptr_t>(flag)); }

HDDEDATA CALLBACK ProgmanCallback(UINT type, UINT format, HCONV, HSZ hsz1, HSZ hsz2, HDDEDATA data, ULONG_PTR,
                                  ULONG_PTR) {
    lastRequest = std::chrono::steady_clock::now();
    switch (type) {
    case XTYP_CONNECT:
        return Flag(IsProgman(hsz1) && IsProgman(hsz2));
    case XTYP_EXECUTE: {
        DWORD size = DdeGetData(data, nullptr, 0, 0);
        if (format != CF_TEXT || size > kMaxExecuteBytes) return Flag(DDE_FNOTPROCESSED);
        std::string text(size, '\0');
        DdeGetData(data, reinterpret_cast<LPBYTE>(&text[0]), size, 0);
        text.resize(strnlen(text.c_str(), size));  // the command ends at its first NUL
        return Flag(ExecuteProgmanText(&session, text) ? DDE_FACK : DDE_FNOTPROCESSED);
    }
    default:
        return nullptr;
    }
}

bool AnotherServerAnswers(DWORD instance) {
    HCONV conversation = DdeConnect(instance, progmanName, progmanName, nullptr);
    if (conversation) DdeDisconnect(conversation);
    return conversation != nullptr;
}

// One that winds down lets go of the prefix's lock as it withdraws its name: a server started
// meanwhile waits for it this long.
constexpr auto kLockWait = std::chrono::seconds(3);

// Servers started together (two programs meeting none at once) would each find no other; a lock
// held while the name is registered lets one through.
int prefixLock = -1;

bool TakePrefixLock() {
    const std::string& folder = layer::PrefixRuntimeFolder();
    if (folder.empty()) return true;  // no meeting folder: DDE itself will refuse
    int fd = open((folder + "/progman.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    const auto deadline = std::chrono::steady_clock::now() + kLockWait;
    while (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK || std::chrono::steady_clock::now() > deadline) {
            close(fd);
            return false;
        }
        usleep(20000);
    }
    prefixLock = fd;
    return true;
}

void Stop(int) { stopping = 1; }

bool IdleFor(int seconds) { return std::chrono::steady_clock::now() - lastRequest >= std::chrono::seconds(seconds); }

// Answers requests, and shows the file types again whenever the hive is written, until
// stopped or (with idleSeconds) that long without a request.
void Serve(int idleSeconds, int waitMs) {
    while (!stopping && !(idleSeconds > 0 && IdleFor(idleSeconds))) {
        layer::PumpEventSources(waitMs);
        if (TakeHiveChange()) PublishFileTypes(session.desktop);
    }
}

}  // namespace

int main(int argc, char** argv) {
    struct sigaction action = {};
    action.sa_handler = Stop;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
    // Started for one program's run (a test), it ends with that program.
    if (argc > 1 && strcmp(argv[1], "--with-parent") == 0) {
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (getppid() == 1) return 0;
    }
    int idleSeconds = argc > 2 && strcmp(argv[1], "--exit-when-idle") == 0 ? atoi(argv[2]) : 0;
    // Its own look for another server must not start one.
    layer::CurrentProfile().progmanProgram = "off";

    DWORD instance = 0;
    if (DdeInitializeA(&instance, ProgmanCallback, CBF_FAIL_POKES | CBF_FAIL_REQUESTS | CBF_FAIL_ADVISES, 0) !=
        DMLERR_NO_ERROR) {
        fprintf(stderr, "progman: DDE did not start\n");
        return 1;
    }
    progmanName = DdeCreateStringHandleA(instance, "PROGMAN", CP_WINANSI);
    if (!TakePrefixLock() || AnotherServerAnswers(instance)) {
        fprintf(stderr, "progman: a Program Manager already serves this prefix\n");
        DdeUninitialize(instance);
        return 1;
    }
    session.programs = StartMenuProgramsFolder();
    if (!DdeNameService(instance, progmanName, nullptr, DNS_REGISTER)) {
        fprintf(stderr, "progman: cannot register the PROGMAN service\n");
        DdeUninitialize(instance);
        return 1;
    }
    printf("progman: serving %s\n", session.programs.c_str());
    fflush(stdout);
    session.desktop = DesktopFoldersOfPrefix(SiblingProgram("shellopen"));
    // File types are registered by other programs at any time: the hive is watched,
    // and what it holds is shown on the desktop whenever it is written.
    if (!WatchHive()) fprintf(stderr, "progman: cannot watch the registry; file types are shown as at start\n");
    PublishFileTypes(session.desktop);
    Serve(idleSeconds, 500);
    if (idleSeconds > 0) {
        // Started on demand, it ends when idle: the name is withdrawn first, and what
        // is already on its way is still answered.
        DdeNameService(instance, progmanName, nullptr, DNS_UNREGISTER);
        if (prefixLock >= 0) close(prefixLock);
        lastRequest = std::chrono::steady_clock::now();
        Serve(1, 100);
    }
    DdeUninitialize(instance);
    return 0;
}
