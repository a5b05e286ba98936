#include "platform/ipc/published_entries.h"

#include "platform/common/atomic_file.h"
#include "platform/common/folder_entries.h"
#include "platform/common/regular_file.h"
#include "platform/ipc/runtime_folder.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cctype>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace layer {
namespace {

// The folder of one kind of record, made if absent; "" when something else (a link) is in its place.
std::string KindFolder(const char* kind) {
    const std::string& base = PrefixRuntimeFolder();
    if (base.empty()) return "";
    std::string folder = base + "/" + kind;
    mkdir(folder.c_str(), 0700);
    struct stat st;
    return lstat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) ? folder : "";
}

bool IsPlainKey(const std::string& key) {
    if (key.empty()) return false;
    for (unsigned char c : key)
        if (!isalnum(c) && c != '-' && c != '_') return false;
    return true;
}

std::string FileNameFor(pid_t pid, const std::string& key) { return std::to_string(pid) + "." + key; }

bool IsTemporary(const std::string& name) {
    const size_t suffix = sizeof kAtomicWriteSuffix - 1;
    return name.size() > suffix && name.compare(name.size() - suffix, suffix, kAtomicWriteSuffix) == 0;
}

// The pid a record's file name starts with, 0 when it starts with none.
pid_t PidOfName(const std::string& name) {
    char* end = nullptr;
    long pid = strtol(name.c_str(), &end, 10);
    return end != name.c_str() && *end == '.' && pid > 0 && pid <= 0x3FFFFFFF ? static_cast<pid_t>(pid) : 0;
}

// Fields are one per line, so a newline inside one is replaced.
std::string Flatten(const std::string& field) {
    std::string line = field;
    std::replace(line.begin(), line.end(), '\n', ' ');
    return line;
}

// The folder itself, never a link in its place.
int OpenFolder(const std::string& folder) {
    return open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

// Visits every record file of a kind folder: visit(name, text) for each one that could be read.
template <typename Visit>
void VisitRecords(const std::string& folder, Visit visit) {
    int folderFd = OpenFolder(folder);
    if (folderFd < 0) return;
    std::string text;
    for (const std::string& name : FolderEntries(folder, FolderLink::Refuse))
        if (!IsTemporary(name) && ReadRegularFile(folderFd, name, kMaxRecordBytes, &text)) visit(name, text);
    close(folderFd);
}

// The start time of a process, from /proc; false when it cannot be read (the process ended, or
// no descriptor was free, or /proc shows another pid namespace).
bool ReadStartTime(pid_t pid, unsigned long long* started) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // The command name in parentheses may hold blanks; fields are counted after its closing one.
    size_t close = text.rfind(')');
    if (close == std::string::npos) return false;
    std::istringstream rest(text.substr(close + 1));
    std::string field;
    for (int index = 3; index <= 22 && (rest >> field); ++index)
        if (index == 22) {
            *started = strtoull(field.c_str(), nullptr, 10);
            return *started != 0;
        }
    return false;
}

bool IsLive(pid_t pid, unsigned long long started) { return started != 0 && ProcessStartTime(pid) == started; }

// No process of that pid: only then is a record of it removed without its start time.
bool NoSuchProcess(pid_t pid) { return kill(pid, 0) != 0 && errno == ESRCH; }

// Removes the records in one kind folder whose process has ended, and the unfinished ones of ended processes.
void SweepFolder(const std::string& folder) {
    VisitRecords(folder, [&](const std::string& name, const std::string& text) {
        PublishedEntry entry;
        unsigned long long started = 0;
        if (ParseRecord(name, text, &entry, &started) && IsKnownEnded(entry.pid, started))
            unlink((folder + "/" + name).c_str());
    });
    for (const std::string& name : FolderEntries(folder, FolderLink::Refuse)) {
        pid_t pid = PidOfName(name);
        if (IsTemporary(name) && pid && NoSuchProcess(pid)) unlink((folder + "/" + name).c_str());
    }
}

}  // namespace

unsigned long long ProcessStartTime(pid_t pid) {
    unsigned long long started = 0;
    return ReadStartTime(pid, &started) ? started : 0;
}

bool IsKnownEnded(pid_t pid, unsigned long long started) {
    unsigned long long now = 0;
    if (ReadStartTime(pid, &now)) return now != started;  // a later process has the pid
    return NoSuchProcess(pid);
}

bool ParseRecord(const std::string& name, const std::string& text, PublishedEntry* entry,
                 unsigned long long* started) {
    pid_t pid = PidOfName(name);
    size_t dot = name.find('.');
    size_t lineEnd = text.find('\n');
    if (!pid || lineEnd == std::string::npos) return false;
    entry->pid = pid;
    entry->key = name.substr(dot + 1);
    entry->fields.clear();
    *started = strtoull(text.substr(0, lineEnd).c_str(), nullptr, 10);
    for (size_t at = lineEnd + 1; at < text.size();) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        entry->fields.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    return *started != 0 && IsPlainKey(entry->key);
}

bool PublishEntry(const char* kind, const std::string& key, const std::vector<std::string>& fields) {
    std::string folder = KindFolder(kind);
    if (folder.empty() || !IsPlainKey(key)) return false;
    pid_t pid = getpid();
    // Without its start time a record could not be told from one of a later process.
    unsigned long long started = ProcessStartTime(pid);
    if (!started) return false;
    std::string text = std::to_string(started) + "\n";
    for (const std::string& field : fields) text += Flatten(field) + "\n";
    if (text.size() > kMaxRecordBytes) return false;
    return WriteFileAtomically(folder + "/" + FileNameFor(pid, key), text, 0600, Durability::ForThisBootOnly);
}

void WithdrawEntry(const char* kind, const std::string& key) {
    std::string folder = KindFolder(kind);
    if (!folder.empty() && IsPlainKey(key)) unlink((folder + "/" + FileNameFor(getpid(), key)).c_str());
}

std::vector<PublishedEntry> ListEntries(const char* kind) {
    std::vector<PublishedEntry> entries;
    std::string folder = KindFolder(kind);
    if (folder.empty()) return entries;
    VisitRecords(folder, [&](const std::string& name, const std::string& text) {
        PublishedEntry entry;
        unsigned long long started = 0;
        if (!ParseRecord(name, text, &entry, &started)) return;
        if (IsLive(entry.pid, started)) entries.push_back(std::move(entry));
        else if (IsKnownEnded(entry.pid, started)) unlink((folder + "/" + name).c_str());
    });
    std::sort(entries.begin(), entries.end(), [](const PublishedEntry& a, const PublishedEntry& b) {
        return a.pid != b.pid ? a.pid < b.pid : a.key < b.key;
    });
    return entries;
}

void SweepDeadEntries() {
    const std::string& base = PrefixRuntimeFolder();
    if (base.empty()) return;
    for (const std::string& name : FolderEntries(base, FolderLink::Refuse)) {
        struct stat st;
        std::string folder = base + "/" + name;
        if (lstat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) SweepFolder(folder);
    }
}

}  // namespace layer
