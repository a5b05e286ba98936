// What an install wrote survives a crash or a power cut: a copy killed at its
// rename leaves nothing after the next run, and every folder it made, every copy,
// the registration and the group's shortcut files are synced before they count as done. The
// system calls are watched (and the kill delivered) by strace.
#include "scenarios/install_checks.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

const char kStrace[] = "/usr/bin/strace";
const char kUpgradeQuestion[] =
    "expect-box \"Installer Query\" yes \"You Are Upgrading a Previously Installed Copy of Tesmara - Continue?\"\n";

// One traced call of a strace -f -y log: "<pid> <name>(<arguments>) = <result>".
struct Call {
    std::string pid, name, arguments;
    bool succeeded = false;
};

std::vector<Call> TracedCalls(const std::string& log) {
    std::vector<Call> calls;
    std::ifstream in(log);
    for (std::string line; std::getline(in, line);) {
        // The process id is padded to a width of its own.
        size_t space = line.find(' '), name = line.find_first_not_of(' ', space), open = line.find('(');
        if (name == std::string::npos || open == std::string::npos || open < name) continue;
        Call call{line.substr(0, space), line.substr(name, open - name), line.substr(open + 1)};
        call.succeeded = line.size() > 4 && line.compare(line.size() - 4, 4, " = 0") == 0;
        calls.push_back(call);
    }
    return calls;
}

bool IsPublish(const Call& call) {
    return call.name == "linkat" || call.name == "rename" || call.name == "renameat" || call.name == "renameat2";
}

// The index of the same process's nearest fsync before (step -1) or after (step 1) index `from`.
long NearestSync(const std::vector<Call>& calls, size_t from, int step) {
    for (long i = long(from) + step; i >= 0 && i < long(calls.size()); i += step)
        if (calls[i].pid == calls[from].pid && calls[i].name == "fsync") return i;
    return -1;
}

// Checks that the publishing call at `at` is preceded by a sync of a file whose
// path starts with `synced` and followed by a sync of `folder` itself.
void ExpectSyncedAround(const std::vector<Call>& calls, size_t at, const std::string& synced,
                        const std::string& folder) {
    long before = NearestSync(calls, at, -1), after = NearestSync(calls, at, 1);
    ASSERT_GE(before, 0) << "no sync before " << calls[at].arguments;
    ASSERT_GE(after, 0) << "no sync after " << calls[at].arguments;
    EXPECT_TRUE(calls[before].succeeded && calls[before].arguments.find("<" + synced) != std::string::npos)
        << calls[before].arguments << " before " << calls[at].arguments;
    EXPECT_TRUE(calls[after].succeeded && calls[after].arguments.find("<" + folder + ">)") != std::string::npos)
        << calls[after].arguments << " after " << calls[at].arguments;
}

class DurableInstall : public InstallerRun {
protected:
    std::vector<std::string> Traced(const std::string& log) const {
        return {kStrace, "-f", "-y", "-qq", "-o", root + "/" + log, "-e",
                "trace=fsync,fdatasync,linkat,rename,renameat,renameat2,mkdir,mkdirat"};
    }

    std::vector<std::string> TemporariesLeft() const {
        std::vector<std::string> found;
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(OnDriveC(kInstalledTo)))
            if (entry.path().filename().string().rfind(".~", 0) == 0) found.push_back(entry.path().string());
        return found;
    }
};

TEST_F(DurableInstall, CopyKilledAtItsRenameLeavesNoTemporaryAfterTheNextRun) {
    for (const std::string& file : ProductFiles()) WriteFile(OnDriveC(std::string(kInstalledTo) + "/" + file), "old");
    // The first copy that replaces a file dies as it moves the new file into place (on
    // x86-64 only copies use renameat: rename() of other files is a call of its own).
    StartInstaller({}, {kStrace, "-f", "-qq", "-o", "/dev/null", "-e", "trace=renameat,renameat2", "-e",
                    "inject=renameat,renameat2:signal=KILL"});
    ASSERT_EQ(RunRobot(std::string("wait-window VintInstall\nclick 1\n") + kUpgradeQuestion), 0);
    EXPECT_NE(InstallerExit(), 0);
    std::vector<std::string> left = TemporariesLeft();
    ASSERT_EQ(left.size(), 1u) << "the kill did not come at a rename";
    EXPECT_GT(fs::file_size(left[0]), 3u);

    StartProgman();
    StartInstaller();
    ASSERT_EQ(RunRobot(std::string("wait-window VintInstall\nclick 1\n") + kUpgradeQuestion +
                       "expect-text 109 Finish\nclick 109\nwait-gone VintInstall\nclose-window VintTesmara\n"),
              0);
    EXPECT_EQ(InstallerExit(), 0);
    EXPECT_EQ(TemporariesLeft(), std::vector<std::string>{});
    ExpectProductAt(*this, kInstalledTo);
}

TEST_F(DurableInstall, CopiesRegistrationAndShortcutsAreSyncedBeforeTheyCount) {
    StartProgman(Traced("progman.trace"));
    StartInstaller({}, Traced("setup.trace"));
    ASSERT_EQ(RunRobot("wait-window VintInstall\nclick 1\nexpect-text 109 Finish\nclick 109\n"
                       "wait-gone VintInstall\nclose-window VintTesmara\n"),
              0);
    EXPECT_EQ(InstallerExit(), 0);
    ExpectProductAt(*this, kInstalledTo);

    // Each file's data before its name, its folder after it.
    std::vector<Call> setup = TracedCalls(root + "/setup.trace");
    size_t lastCopy = 0;
    for (const std::string& file : ProductFiles()) {
        fs::path target = OnDriveC(std::string(kInstalledTo) + "/" + file);
        std::string folder = target.parent_path().string(), named = folder + ">, \"" + target.filename().string() + "\"";
        size_t at = 0;
        while (at < setup.size() && !(IsPublish(setup[at]) && setup[at].succeeded &&
                                      setup[at].arguments.find(named) != std::string::npos))
            ++at;
        ASSERT_LT(at, setup.size()) << "no link or rename made " << file;
        ExpectSyncedAround(setup, at, folder + "/", folder);
        lastCopy = std::max(lastCopy, at);
    }

    // Each folder it made: its name in its parent, before anything is copied into it.
    int folders = 0;
    const std::string installed = OnDriveC(kInstalledTo);
    for (size_t i = 0; i < setup.size(); ++i) {
        if ((setup[i].name != "mkdir" && setup[i].name != "mkdirat") || !setup[i].succeeded) continue;
        size_t open = setup[i].arguments.find('"'), close = setup[i].arguments.find('"', open + 1);
        fs::path made = setup[i].arguments.substr(open + 1, close - open - 1);
        if (made.string().rfind(installed, 0) != 0) continue;
        long after = NearestSync(setup, i, 1);
        ASSERT_GE(after, 0) << "no sync after making " << made;
        EXPECT_NE(setup[after].arguments.find("<" + made.parent_path().string() + ">)"), std::string::npos)
            << setup[after].arguments << " after making " << made;
        ++folders;
    }
    EXPECT_GE(folders, 2);

    // The registration: each of its seven values is synced in the hive's log as it is written.
    int logSyncs = 0;
    for (size_t i = lastCopy; i < setup.size(); ++i)
        logSyncs += (setup[i].name == "fsync" || setup[i].name == "fdatasync") && setup[i].succeeded &&
                    setup[i].arguments.find("/system.reg.db-wal>") != std::string::npos;
    EXPECT_GE(logSyncs, 7);

    // The shortcut files: the text before the rename, the group folder after it.
    std::vector<Call> progman = TracedCalls(root + "/progman.trace");
    size_t shortcuts = 0;
    for (size_t i = 0; i < progman.size(); ++i) {
        if (progman[i].name != "rename") continue;
        // From the writer's own temporary "<name>.lnk.txt.<pid>-<n>.tmp".
        std::string temporary = progman[i].arguments.substr(1, progman[i].arguments.find('"', 1) - 1);
        const std::string suffix = ".tmp";
        if (temporary.find(".lnk.txt.") == std::string::npos || temporary.size() < suffix.size() ||
            temporary.compare(temporary.size() - suffix.size(), suffix.size(), suffix) != 0)
            continue;
        ExpectSyncedAround(progman, i, temporary + ">", fs::path(temporary).parent_path().string());
        ++shortcuts;
    }
    EXPECT_EQ(shortcuts, GroupItems().size());
    EXPECT_FALSE(GroupItems().empty());
}

}  // namespace
