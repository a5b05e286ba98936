#include "platform/ipc/channel.h"

#include "platform/common/folder_entries.h"
#include "platform/common/poll_deadline.h"
#include "platform/ipc/published_entries.h"
#include "platform/ipc/runtime_folder.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <poll.h>
#include <sys/epoll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace layer {
namespace {

constexpr unsigned kNoLimit = 0xFFFFFFFFu;
constexpr size_t kMaxRecord = sizeof(unsigned) + kMaxRequestBody;
// Connections waiting for their request; past this the oldest gives way to the newest.
constexpr size_t kMaxWaiting = 64;
// Connections taken per wake-up, so that a flood of them cannot keep the GUI thread from its queue.
constexpr int kAcceptsPerWake = 64;
// Between tries to connect to a socket whose backlog is full.
constexpr int kConnectRetryMs = 5;
constexpr const char kSocketSuffix[] = ".sock";
// Leads every answer, so that an empty one differs from a closed connection.
constexpr char kAnswerMark = 'A';

struct Channel {
    int listener = -1;
    int events = -1;  // epoll over the listener and every waiting connection
    pid_t pid = 0;    // the process that opened them: a forked child starts its own
    std::string path;
    std::deque<int> waiting;  // accepted connections without their request yet, oldest first
};

Channel& TheChannel() {
    static Channel channel;
    return channel;
}

struct Watcher {
    WatchFunction watch = nullptr;
    UnwatchFunction unwatch = nullptr;
};

Watcher& TheWatcher() {
    static Watcher watcher;
    return watcher;
}

RequestHandler& HandlerFor(RequestKind kind) {
    static RequestHandler handlers[8] = {};
    return handlers[static_cast<unsigned>(kind) & 7];
}

bool Ours(const Channel& channel) { return channel.listener >= 0 && channel.pid == getpid(); }

std::string SocketPath(const std::string& folder, pid_t pid) {
    return folder + "/" + std::to_string(pid) + kSocketSuffix;
}

bool SocketAddressFor(pid_t pid, sockaddr_un* address) {
    const std::string& folder = PrefixRuntimeFolder();
    if (folder.empty()) return false;
    std::string path = SocketPath(folder, pid);
    if (path.size() >= sizeof address->sun_path) return false;
    memset(address, 0, sizeof *address);
    address->sun_family = AF_UNIX;
    memcpy(address->sun_path, path.c_str(), path.size() + 1);
    return true;
}

bool PeerIsSameUser(int fd) {
    ucred peer;
    socklen_t size = sizeof peer;
    if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0) return false;
    return peer.uid == geteuid();
}

// Milliseconds left before deadline; -1 stands for no limit.
int RemainingMs(std::chrono::steady_clock::time_point deadline, bool unlimited) {
    if (unlimited) return -1;
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

void StopWaiting(Channel& channel, int fd) {
    for (auto it = channel.waiting.begin(); it != channel.waiting.end(); ++it) {
        if (*it != fd) continue;
        channel.waiting.erase(it);
        epoll_ctl(channel.events, EPOLL_CTL_DEL, fd, nullptr);
        return;
    }
}

bool IsWaiting(const Channel& channel, int fd) {
    for (int waiting : channel.waiting)
        if (waiting == fd) return true;
    return false;
}

// Reads the request if it has arrived and answers it; a connection still without one keeps waiting.
void TakeRequest(int fd) {
    Channel& channel = TheChannel();
    std::string record(kMaxRecord, '\0');
    ssize_t got = recv(fd, &record[0], record.size(), MSG_DONTWAIT | MSG_TRUNC);
    if (got < 0 && (errno == EAGAIN || errno == EINTR)) return;
    // The handler may run a modal loop that serves the channel again: this connection is no longer waiting.
    StopWaiting(channel, fd);
    if (got > 0 && got <= static_cast<ssize_t>(record.size())) {
        record.resize(got);
        std::string answer = AnswerRequest(record);
        if (!answer.empty()) send(fd, answer.data(), answer.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
    }
    close(fd);
}

void GiveWay(int fd) {
    TakeRequest(fd);  // a request that has arrived is still answered
    Channel& channel = TheChannel();
    if (!IsWaiting(channel, fd)) return;
    StopWaiting(channel, fd);
    close(fd);
}

void AcceptConnections() {
    Channel& channel = TheChannel();
    for (int taken = 0; taken < kAcceptsPerWake && Ours(channel); ++taken) {
        int fd = accept4(channel.listener, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0) return;
        if (!PeerIsSameUser(fd)) {
            close(fd);
            continue;
        }
        if (channel.waiting.size() >= kMaxWaiting) GiveWay(channel.waiting.front());
        epoll_event event = {};
        event.events = EPOLLIN;
        event.data.fd = fd;
        if (epoll_ctl(channel.events, EPOLL_CTL_ADD, fd, &event) != 0) {
            close(fd);
            continue;
        }
        channel.waiting.push_back(fd);
    }
}

// Forgets the channel; a forked child only closes its copies (the epoll set is shared with its parent).
void CloseChannel(Channel& channel) {
    if (channel.events >= 0 && TheWatcher().unwatch) TheWatcher().unwatch(channel.events);
    if (channel.pid == getpid()) unlink(channel.path.c_str());
    for (int fd : channel.waiting) close(fd);
    if (channel.listener >= 0) close(channel.listener);
    if (channel.events >= 0) close(channel.events);
    channel = Channel();
}

void ServeChannel() {
    Channel& channel = TheChannel();
    if (channel.events < 0) return;
    if (!Ours(channel)) {
        CloseChannel(channel);  // inherited over fork
        return;
    }
    epoll_event ready[16];
    int count = epoll_wait(channel.events, ready, 16, 0);
    for (int i = 0; i < count; ++i) {
        int fd = ready[i].data.fd;
        if (fd == channel.listener) AcceptConnections();
        else if (IsWaiting(channel, fd)) TakeRequest(fd);  // an earlier answer may have dropped it
        if (!Ours(channel)) return;
    }
}

void RemoveSocketFile() {
    Channel& channel = TheChannel();
    if (Ours(channel)) unlink(channel.path.c_str());
}

bool ProcessIsGone(pid_t pid) { return pid > 0 && kill(pid, 0) != 0 && errno == ESRCH; }

// Sockets whose process has ended, left by a crash or a kill.
void SweepDeadSockets(const std::string& folder) {
    for (const std::string& name : FolderEntries(folder, FolderLink::Refuse)) {
        const size_t suffix = sizeof kSocketSuffix - 1;
        if (name.size() <= suffix || name.compare(name.size() - suffix, suffix, kSocketSuffix) != 0) continue;
        char* end = nullptr;
        long pid = strtol(name.c_str(), &end, 10);
        if (end == name.c_str() + name.size() - suffix && ProcessIsGone(static_cast<pid_t>(pid)))
            unlink((folder + "/" + name).c_str());
    }
}

// Serves this process's own channel for up to timeoutMs while it waits for something else.
// True when fd became readable first.
bool WaitServing(int fd, int timeoutMs) {
    const Channel& channel = TheChannel();
    bool serving = Ours(channel);
    pollfd entries[2] = {{fd, POLLIN, 0}, {channel.events, POLLIN, 0}};
    int count = (fd >= 0 ? 1 : 0) + (serving ? 1 : 0);
    pollfd* first = fd >= 0 ? entries : entries + 1;
    int ready = PollWithDeadline(first, count, timeoutMs);
    if (ready <= 0) return false;
    if (fd >= 0 && entries[0].revents) return true;
    ServeChannel();
    return false;
}

// Waits for the answer on fd. Meanwhile requests sent to this process are answered, as a
// thread waiting in SendMessage handles the messages sent to it: two processes sending to
// each other at once do not wait on each other.
bool WaitForAnswer(int fd, std::chrono::steady_clock::time_point deadline, bool unlimited) {
    for (;;) {
        int left = RemainingMs(deadline, unlimited);
        if (WaitServing(fd, left)) return true;
        if (left == 0) return false;
    }
}

int ConnectTo(pid_t pid, std::chrono::steady_clock::time_point deadline, bool unlimited) {
    sockaddr_un address;
    if (!SocketAddressFor(pid, &address)) return -1;
    int fd = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return -1;
    // A full backlog means the target is busy: try again until the deadline, answering meanwhile.
    while (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        bool busy = errno == EAGAIN;
        int left = RemainingMs(deadline, unlimited);
        if (!busy || left == 0) {
            close(fd);
            return -1;
        }
        WaitServing(-1, left < 0 || left > kConnectRetryMs ? kConnectRetryMs : left);
    }
    if (!PeerIsSameUser(fd)) {
        close(fd);
        return -1;
    }
    return fd;
}

bool SendRecord(int fd, RequestKind kind, const std::string& body) {
    if (body.size() > kMaxRequestBody) return false;
    std::string record(sizeof(unsigned), '\0');
    unsigned value = static_cast<unsigned>(kind);
    memcpy(&record[0], &value, sizeof value);
    record += body;
    return send(fd, record.data(), record.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(record.size());
}

}  // namespace

void SetRequestHandler(RequestKind kind, RequestHandler handler) { HandlerFor(kind) = handler; }

void SetChannelWatcher(WatchFunction watch, UnwatchFunction unwatch) {
    Watcher& watcher = TheWatcher();
    if (watcher.watch == watch && watcher.unwatch == unwatch) return;
    Channel& channel = TheChannel();
    if (channel.events >= 0 && watcher.unwatch) watcher.unwatch(channel.events);
    watcher = Watcher{watch, unwatch};
    if (channel.events >= 0 && watch) watch(channel.events, ServeChannel);
}

std::string AnswerRequest(const std::string& record) {
    unsigned kind = 0;
    if (record.size() < sizeof kind || record.size() > kMaxRecord) return std::string();
    memcpy(&kind, record.data(), sizeof kind);
    if (kind == 0 || kind > 7) return std::string();
    RequestHandler handler = HandlerFor(static_cast<RequestKind>(kind));
    if (!handler) return std::string();
    return kAnswerMark + handler(record.substr(sizeof kind));
}

bool EnsureListening() {
    Channel& channel = TheChannel();
    sockaddr_un address;
    if (!SocketAddressFor(getpid(), &address)) return false;
    if (Ours(channel) && channel.path == address.sun_path) return true;
    // Inherited over fork (the parent's socket), or made for a prefix no longer in force.
    if (channel.events >= 0 || channel.listener >= 0) CloseChannel(channel);
    SweepDeadSockets(PrefixRuntimeFolder());
    SweepDeadEntries();
    int fd = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return false;
    unlink(address.sun_path);  // left by an earlier process with our pid
    int events = -1;
    epoll_event event = {};
    event.events = EPOLLIN;
    event.data.fd = fd;
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(fd, 64) != 0 ||
        (events = epoll_create1(EPOLL_CLOEXEC)) < 0 || epoll_ctl(events, EPOLL_CTL_ADD, fd, &event) != 0) {
        if (events >= 0) close(events);
        close(fd);
        return false;
    }
    static bool exitHookSet = false;
    if (!exitHookSet) exitHookSet = atexit(RemoveSocketFile) == 0;
    channel.listener = fd;
    channel.events = events;
    channel.pid = getpid();
    channel.path = address.sun_path;
    if (TheWatcher().watch) TheWatcher().watch(events, ServeChannel);
    return true;
}

CallResult CallProcess(pid_t pid, RequestKind kind, const std::string& body, unsigned timeoutMs,
                       std::string* answer) {
    bool unlimited = timeoutMs == kNoLimit;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(unlimited ? 0 : timeoutMs);
    int fd = ConnectTo(pid, deadline, unlimited);
    if (fd < 0) return CallResult::Unreachable;
    if (!SendRecord(fd, kind, body)) {
        close(fd);
        return CallResult::Unreachable;
    }
    for (;;) {
        if (!WaitForAnswer(fd, deadline, unlimited)) {
            close(fd);
            return CallResult::TimedOut;
        }
        std::string record(kMaxRecord, '\0');
        ssize_t got = recv(fd, &record[0], record.size(), MSG_DONTWAIT | MSG_TRUNC);
        if (got < 0 && (errno == EAGAIN || errno == EINTR)) continue;
        close(fd);
        // An orderly close without an answer: the target dropped the request (its window is gone).
        // An answer without its mark, or longer than any answer, is none.
        if (got <= 0 || got > static_cast<ssize_t>(record.size()) || record[0] != kAnswerMark)
            return CallResult::Unreachable;
        if (answer) answer->assign(record.data() + 1, got - 1);
        return CallResult::Answered;
    }
}

bool NotifyProcess(pid_t pid, RequestKind kind, const std::string& body) {
    int fd = ConnectTo(pid, std::chrono::steady_clock::now() + std::chrono::milliseconds(1000), false);
    if (fd < 0) return false;
    bool sent = SendRecord(fd, kind, body);
    close(fd);
    return sent;
}

}  // namespace layer
