#include "platform/ipc/runtime_folder.h"

#include "platform/common/profile.h"
#include "platform/common/stable_key.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace layer {
namespace {

struct CachedFolder {
    std::string key;  // the prefix and user folder it was made for
    std::string folder;
};

CachedFolder& Cached() {
    static CachedFolder cached;
    return cached;
}

// Why a folder is not a private folder of ours (made if absent); "" when it is one.
std::string RefusalOf(const std::string& path) {
    if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST)
        return std::string("it cannot be made (") + strerror(errno) + ")";
    struct stat st;
    if (lstat(path.c_str(), &st) != 0) return std::string("it cannot be read (") + strerror(errno) + ")";
    if (S_ISLNK(st.st_mode)) return "it is a symbolic link";
    if (!S_ISDIR(st.st_mode)) return "it is not a folder";
    if (st.st_uid != geteuid()) return "it belongs to another user";
    if (st.st_mode & 077) return "it is open to other users";
    return "";
}

// Said once per folder and reason, so that a user knows why other programs are out of reach.
void ReportRefusal(const std::string& path, const std::string& reason) {
    static std::set<std::string> reported;
    if (!reported.insert(path + "\n" + reason).second) return;
    fprintf(stderr, "t98: runtime folder %s refused: %s; windows and DDE services of other programs are out of reach\n",
            path.c_str(), reason.c_str());
}

bool EnsurePrivateFolder(const std::string& path) {
    std::string reason = RefusalOf(path);
    if (!reason.empty()) ReportRefusal(path, reason);
    return reason.empty();
}

std::string UserFolder() {
    // A session's runtime folder when there is one; a stale $XDG_RUNTIME_DIR (a
    // folder already gone) falls back like an unset one.
    const char* xdg = getenv("XDG_RUNTIME_DIR");
    struct stat st;
    if (xdg && *xdg == '/' && stat(xdg, &st) == 0 && S_ISDIR(st.st_mode)) return std::string(xdg) + "/t98";
    return "/tmp/t98-" + std::to_string(geteuid());
}

}  // namespace

const std::string& PrefixRuntimeFolder() {
    // Tests switch prefixes and runtime folders within one process.
    CachedFolder& cached = Cached();
    std::string user = UserFolder();
    std::string key = CurrentProfile().prefix + "\n" + user;
    if (key == cached.key && !cached.folder.empty()) return cached.folder;
    cached.key = key;
    cached.folder.clear();
    if (!EnsurePrivateFolder(user)) return cached.folder;
    // A short key keeps socket paths under their 108-byte limit.
    std::string candidate = user + "/" + StableKey64(CanonicalHostPath(CurrentProfile().prefix));
    if (EnsurePrivateFolder(candidate)) cached.folder = candidate;
    return cached.folder;
}

}  // namespace layer
