#include "platform/user32/dde/progman_on_demand.h"

#include "platform/common/profile.h"
#include "platform/ipc/published_entries.h"
#include "platform/kernel32/runtime_programs.h"
#include "platform/user32/event_sources.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <memory>
#include <fcntl.h>
#include <spawn.h>
#include <strings.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace layer {
namespace dde {
namespace {

// A server that does not serve by then is given up; the caller reports no conversation.
constexpr int kServeWaitMs = 5000;
constexpr int kPollMs = 10;
// The started server ends by itself after this long without a request.
constexpr char kIdleSeconds[] = "60";

std::string ServerProgram() {
    const std::string& configured = CurrentProfile().progmanProgram;
    if (configured == "off") return "";
    if (!configured.empty()) return configured;
    return RuntimeProgram("progman");
}

// The caller's environment with the prefix its profile names, which tests set in-process.
std::vector<std::string> ServerEnvironment() {
    std::vector<std::string> settings;
    for (char** entry = environ; *entry; ++entry)
        if (std::strncmp(*entry, "T98_PREFIX=", 11) != 0) settings.push_back(*entry);
    settings.push_back("T98_PREFIX=" + CurrentProfile().prefix);
    return settings;
}

std::vector<char*> Pointers(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (std::string& text : texts) pointers.push_back(&text[0]);
    pointers.push_back(nullptr);
    return pointers;
}

// Detached from the caller: its own session, no terminal or pipe of the caller's
// held open, and the root as its folder so that no disk stays busy.
pid_t StartDetached(const std::string& program) {
    std::vector<std::string> argv = {program, "--exit-when-idle", kIdleSeconds};
    std::vector<std::string> settings = ServerEnvironment();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    for (int fd = 0; fd <= 2; ++fd) posix_spawn_file_actions_addopen(&actions, fd, "/dev/null", O_RDWR, 0);
    posix_spawn_file_actions_addchdir_np(&actions, "/");
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
    pid_t pid = 0;
    int error = posix_spawn(&pid, program.c_str(), &actions, &attributes, Pointers(argv).data(),
                            Pointers(settings).data());
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    return error == 0 ? pid : 0;
}

// True when a Program Manager serves: the one given, or any for 0.
bool Serving(pid_t server) {
    std::vector<PublishedEntry> services = ListEntries("services");
    return std::any_of(services.begin(), services.end(), [server](const PublishedEntry& entry) {
        return (!server || entry.pid == server) && !entry.fields.empty() && IsProgramManagerService(entry.fields[0]);
    });
}

// A started server is waited for by a thread of its own, so it is reaped the moment it ends
// and never stays a zombie, however long this program runs after.
std::shared_ptr<std::atomic<bool>> ReapWhenEnded(pid_t pid) {
    auto ended = std::make_shared<std::atomic<bool>>(false);
    std::thread([pid, ended] {
        while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
        }
        *ended = true;
    }).detach();
    return ended;
}

}  // namespace

bool IsProgramManagerService(const std::string& service) { return strcasecmp(service.c_str(), "PROGMAN") == 0; }

bool StartProgramManager() {
    std::string program = ServerProgram();
    if (program.empty() || access(program.c_str(), X_OK) != 0) return false;
    pid_t server = StartDetached(program);
    if (!server) return false;
    std::shared_ptr<std::atomic<bool>> ended = ReapWhenEnded(server);
    // Meanwhile this thread goes on answering other processes and its own windows' events.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kServeWaitMs);
    while (std::chrono::steady_clock::now() < deadline) {
        if (Serving(server)) return true;
        // One that ends at once found another server already there, or failed.
        if (*ended) return Serving(0);
        PumpEventSources(kPollMs);
    }
    return false;
}

}  // namespace dde
}  // namespace layer
