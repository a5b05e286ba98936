#include "platform/shell32/desktop_handler.h"

#include <cerrno>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace layer {
namespace {

// A type name or a desktop entry's name fits in this; more is not an answer.
constexpr size_t kMaxAnswer = 4096;

// The first line the program writes, "" when it fails; its errors go nowhere.
std::string FirstLineOf(const std::vector<std::string>& argv) {
    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0) return "";
    std::vector<char*> args;
    for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid;
    int error = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    std::string output;
    char chunk[512];
    ssize_t got;
    while (error == 0 && (got = read(pipeFds[0], chunk, sizeof chunk)) != 0) {
        if (got < 0) {
            if (errno == EINTR) continue;
            break;
        }
        if (output.size() < kMaxAnswer) output.append(chunk, static_cast<size_t>(got));
    }
    close(pipeFds[0]);
    int status = 0;
    if (error != 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return "";
    return output.substr(0, output.find('\n'));
}

}  // namespace

bool DesktopHandlesDocument(const std::string& xdgMime, const std::string& hostPath) {
    std::string type = FirstLineOf({xdgMime, "query", "filetype", hostPath});
    return !type.empty() && !FirstLineOf({xdgMime, "query", "default", type}).empty();
}

}  // namespace layer
