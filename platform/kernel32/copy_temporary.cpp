#include "platform/kernel32/copy_temporary.h"
#include "platform/common/profile.h"

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <set>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

namespace layer {
namespace {

constexpr char kLeader[] = ".~";
constexpr char kMarker[] = ".copy~";
constexpr size_t kRandomLength = 6;
constexpr size_t kMaxNameKept = 200;  // of the target's name, so the temporary's name stays within 255
constexpr int kNameAttempts = 100;

std::string RandomSuffix() {
    static const char kAlphabet[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    unsigned char bytes[kRandomLength] = {};
    if (getrandom(bytes, sizeof bytes, 0) != static_cast<ssize_t>(sizeof bytes)) {
        static unsigned counter = 0;
        unsigned mix = static_cast<unsigned>(getpid()) * 2654435761u + ++counter * 40503u;
        for (unsigned char& byte : bytes) byte = static_cast<unsigned char>(mix >>= 5);
    }
    std::string suffix;
    for (unsigned char byte : bytes) suffix += kAlphabet[byte % (sizeof kAlphabet - 1)];
    return suffix;
}

// The names copy temporaries are given: ".~<target name>.copy~XXXXXX".
bool IsCopyTemporaryName(const std::string& name) {
    const size_t leader = sizeof kLeader - 1, marker = sizeof kMarker - 1;
    if (name.size() < leader + 1 + marker + kRandomLength || name.compare(0, leader, kLeader) != 0) return false;
    return name.compare(name.size() - kRandomLength - marker, marker, kMarker) == 0;
}

// Calls make(name) with fresh temporary names for the target until one is not taken.
template <typename Make>
int WithNewName(const std::string& target, Make make, std::string* name) {
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        *name = kLeader + target.substr(0, kMaxNameKept) + kMarker + RandomSuffix();
        int err = make(*name);
        if (err != EEXIST) return err;
    }
    return EEXIST;
}

// Removes the copy temporaries in the folder that no running copy holds: the
// lock goes with the process that took it, however that process ended.
void SweepDeadCopies(int folder) {
    int scan = openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* entries = scan >= 0 ? fdopendir(scan) : nullptr;
    if (!entries) {
        if (scan >= 0) close(scan);
        return;
    }
    while (const dirent* entry = readdir(entries)) {
        if (!IsCopyTemporaryName(entry->d_name)) continue;
        // Neither following a link nor waiting on a FIFO that happens to bear such a name.
        int fd = openat(folder, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat opened, named;
        if (fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && opened.st_uid == geteuid() &&
            flock(fd, LOCK_EX | LOCK_NB) == 0 && fstatat(folder, entry->d_name, &named, AT_SYMLINK_NOFOLLOW) == 0 &&
            named.st_dev == opened.st_dev && named.st_ino == opened.st_ino)
            unlinkat(folder, entry->d_name, 0);
        close(fd);
    }
    closedir(entries);
}

// One sweep per folder and process: a dead copy's leftovers cannot appear while
// this process copies, only before it ran or while it did not look.
bool FirstCopyInto(const std::string& folder) {
    static std::mutex lock;
    static std::set<std::string> swept;
    static pid_t owner = 0;
    std::lock_guard<std::mutex> guard(lock);
    if (owner != getpid()) {  // a child after fork is a process of its own
        swept.clear();
        owner = getpid();
    }
    return swept.insert(folder).second;
}

bool UnnamedFilesUsable() {
    return !FaultEnabled("no_tmpfile") && access("/proc/self/fd", X_OK) == 0;
}

}  // namespace

CopyTemporary::~CopyTemporary() {
    if (!named_.empty()) unlinkat(folder_, named_.c_str(), 0);
    if (fd_ >= 0) close(fd_);
    if (folder_ >= 0) close(folder_);
}

int CopyTemporary::Create(const std::string& target) {
    size_t slash = target.rfind('/');
    std::string folderPath = slash == std::string::npos ? "." : target.substr(0, slash + 1);
    targetName_ = target.substr(slash == std::string::npos ? 0 : slash + 1);
    folder_ = open(folderPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder_ < 0) return errno;
    if (FirstCopyInto(folderPath)) SweepDeadCopies(folder_);
    if (UnnamedFilesUsable()) {
        fd_ = openat(folder_, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
        if (fd_ >= 0) return flock(fd_, LOCK_EX) == 0 ? 0 : errno;
        // File systems without unnamed files say so in several ways.
        if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) return errno;
    }
    return CreateNamed();
}

int CopyTemporary::CreateNamed() {
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        int err = WithNewName(targetName_, [&](const std::string& name) {
            fd_ = openat(folder_, name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
            return fd_ >= 0 ? 0 : errno;
        }, &named_);
        if (err != 0) {
            named_.clear();
            return err;
        }
        // A sweep may have taken the file between its making and the lock: then make another.
        struct stat info;
        if (flock(fd_, LOCK_EX) != 0) return errno;
        if (fstat(fd_, &info) == 0 && info.st_nlink > 0) return 0;
        close(fd_);
        fd_ = -1;
    }
    named_.clear();
    return EEXIST;
}

int CopyTemporary::LinkUnnamed(const std::string& name) {
    std::string self = "/proc/self/fd/" + std::to_string(fd_);
    return linkat(AT_FDCWD, self.c_str(), folder_, name.c_str(), AT_SYMLINK_FOLLOW) == 0 ? 0 : errno;
}

int CopyTemporary::LinkUnnamedUnderNewName() {
    int err = WithNewName(targetName_, [&](const std::string& name) { return LinkUnnamed(name); }, &named_);
    if (err != 0) named_.clear();
    return err;
}

int CopyTemporary::PublishNamed(bool failIfExists) {
    const char* from = named_.c_str();
    const char* to = targetName_.c_str();
    if (!failIfExists) return renameat(folder_, from, folder_, to) == 0 ? 0 : errno;
    if (renameat2(folder_, from, folder_, to, RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS) return errno;
    if (linkat(folder_, from, folder_, to, 0) != 0) return errno;
    unlinkat(folder_, from, 0);
    return 0;
}

// EINVAL from a sync: a file system that has nothing to sync there.
int CopyTemporary::Publish(bool failIfExists) {
    if (fsync(fd_) != 0 && errno != EINVAL) return errno;
    int err;
    if (named_.empty()) {
        // Linked straight in when the target is not there; a target to replace is
        // replaced in one rename, from a hidden name that lives for that moment.
        err = LinkUnnamed(targetName_);
        if (err == EEXIST && !failIfExists) {
            err = LinkUnnamedUnderNewName();
            if (err == 0) err = PublishNamed(false);
        }
    } else {
        err = PublishNamed(failIfExists);
    }
    if (err != 0) return err;
    named_.clear();
    return fsync(folder_) == 0 || errno == EINVAL ? 0 : errno;
}

}  // namespace layer
