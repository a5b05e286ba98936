#include "platform/advapi32/hive_database.h"
#include "platform/common/atomic_file.h"
#include "platform/kernel32/paths.h"
#include "platform/kernel32/runtime_programs.h"

#include <algorithm>
#include <mutex>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace layer {
namespace registry {
namespace {

const char kSchema[] =
    "CREATE TABLE IF NOT EXISTS keys ("
    "  id INTEGER PRIMARY KEY,"
    "  parent INTEGER NOT NULL,"
    "  name TEXT NOT NULL COLLATE NOCASE,"
    "  modified INTEGER NOT NULL DEFAULT 0,"
    "  UNIQUE (parent, name));"
    "CREATE TABLE IF NOT EXISTS vals ("
    "  key INTEGER NOT NULL,"
    "  name TEXT NOT NULL COLLATE NOCASE,"
    "  type INTEGER NOT NULL,"
    "  data BLOB NOT NULL,"
    "  UNIQUE (key, name));";

// What a fresh Windows holds that the installer reads.
const char kFreshMachine[] =
    "INSERT INTO keys (id, parent, name) VALUES"
    "  (1, 0, 'HKEY_LOCAL_MACHINE'), (2, 0, 'HKEY_CURRENT_USER'), (3, 0, 'HKEY_USERS'),"
    "  (4, 1, 'Software'), (5, 4, 'Classes'), (6, 4, 'Microsoft'), (7, 6, 'Windows'),"
    "  (8, 7, 'CurrentVersion'), (9, 2, 'Software');"
    "INSERT INTO vals (key, name, type, data) VALUES"
    "  (8, 'ProgramFilesDir', 1, CAST('C:\\Program Files' || char(0) AS BLOB));";

// A new Windows names its help viewer for .hlp files; here it is the runtime's.
const char kHelpFileType[] =
    "INSERT INTO keys (id, parent, name) VALUES"
    "  (10, 5, '.hlp'), (11, 5, 'hlpfile'), (12, 11, 'shell'), (13, 12, 'open'), (14, 13, 'command');"
    "INSERT INTO vals (key, name, type, data) VALUES"
    "  (10, '', 1, CAST('hlpfile' || char(0) AS BLOB)),"
    "  (11, '', 1, CAST('Help File' || char(0) AS BLOB)),"
    "  (14, '', 1, CAST(?1 || char(0) AS BLOB));";

struct Hive {
    sqlite3* db = nullptr;
    std::string path;
    pid_t owner = 0;
    uint64_t generation = 0;
    dev_t device = 0;
    ino_t inode = 0;
    // Prepared statements not in use, by the address of their text: preparing one
    // costs more than running it. A few dozen texts, so a list.
    std::vector<std::pair<const char*, sqlite3_stmt*>> idle;
    int transactions = 0;  // open in this process: the connection is not looked at again meanwhile
};

std::mutex& IdleLock() {
    static std::mutex lock;
    return lock;
}

// True while the open connection still serves the hive file at `path`: same
// process (a child after fork needs its own) and the file not removed or replaced.
bool StillCurrent(const Hive& hive, const std::string& path) {
    struct stat info;
    return hive.db && hive.path == path && hive.owner == getpid() && stat(path.c_str(), &info) == 0 &&
           info.st_dev == hive.device && info.st_ino == hive.inode;
}

Hive& CurrentHive() {
    static Hive hive;
    return hive;
}

bool Execute(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

// Runs each statement of `sql` with ?1 bound to `text`.
bool ExecuteWith(sqlite3* db, const char* sql, const std::string& text) {
    while (*sql) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &statement, &sql) != SQLITE_OK) return false;
        if (!statement) continue;  // only blanks were left
        if (sqlite3_bind_parameter_count(statement) > 0)
            sqlite3_bind_text(statement, 1, text.c_str(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        bool done = sqlite3_step(statement) == SQLITE_DONE;
        sqlite3_finalize(statement);
        if (!done) return false;
    }
    return true;
}

// Without a runtime there is no viewer to name: .hlp stays without a program, as on a bare system.
bool RegisterHelpViewer(sqlite3* db) {
    std::string viewer = RuntimeProgram("helpview");
    if (viewer.empty() || access(viewer.c_str(), X_OK) != 0) return true;
    return ExecuteWith(db, kHelpFileType, "\"" + WindowsPathFromHost(viewer) + "\" \"%1\"");
}

constexpr int kBusyTimeoutMs = 30000;

// Switching to WAL takes a lock that SQLite does not wait for: a second process
// making the same fresh hive at this moment gets SQLITE_BUSY at once.
bool UseWriteAheadLog(sqlite3* db) {
    for (int waited = 0;; waited += 5) {
        int result = sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
        if (result == SQLITE_OK) return true;
        if ((result & 0xFF) != SQLITE_BUSY || waited >= kBusyTimeoutMs) return false;
        usleep(5000);
    }
}

// Every write is on the disk when the call that made it returns: the log is
// synced at each commit, so a power cut after an install keeps its registration.
bool Prepare(sqlite3* db, const std::string& path) {
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    if (!UseWriteAheadLog(db) || !Execute(db, "PRAGMA synchronous=FULL")) return false;
    if (!Execute(db, "BEGIN IMMEDIATE")) return false;
    sqlite3_stmt* version = nullptr;
    bool fresh = sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &version, nullptr) == SQLITE_OK &&
                 sqlite3_step(version) == SQLITE_ROW && sqlite3_column_int(version, 0) == 0;
    sqlite3_finalize(version);
    bool ok = !fresh || (Execute(db, kSchema) && Execute(db, kFreshMachine) && RegisterHelpViewer(db) &&
                           Execute(db, "PRAGMA user_version=1"));
    // A new hive's own name in the prefix folder must last as well.
    if (ok) return Execute(db, "COMMIT") && (!fresh || SyncFolderOf(path));
    Execute(db, "ROLLBACK");
    return false;
}

}  // namespace

sqlite3* HiveDatabase() {
    Hive& hive = CurrentHive();
    if (hive.transactions > 0 && hive.owner == getpid()) return hive.db;
    std::string path = PrefixFolder() + "/system.reg.db";
    if (StillCurrent(hive, path)) return hive.db;
    // A parent's connection is left alone in a child: closing it could disturb the parent.
    if (hive.db && hive.owner == getpid()) {
        std::lock_guard<std::mutex> guard(IdleLock());
        for (const auto& kept : hive.idle) sqlite3_finalize(kept.second);
        hive.idle.clear();
        sqlite3_close_v2(hive.db);  // closes once statements still in use are done too
    }
    hive = Hive{nullptr, path, getpid(), hive.generation + 1, 0, 0, {}};
    sqlite3* db = nullptr;
    struct stat info;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                        nullptr) != SQLITE_OK ||
        !Prepare(db, path) || stat(path.c_str(), &info) != 0) {
        sqlite3_close(db);
        return nullptr;
    }
    hive.db = db;
    hive.device = info.st_dev;
    hive.inode = info.st_ino;
    return db;
}

uint64_t HiveGeneration() {
    HiveDatabase();
    return CurrentHive().generation;
}

LONG ErrorFromSqlite(int code) {
    switch (code & 0xFF) {
        case SQLITE_OK:
        case SQLITE_ROW:
        case SQLITE_DONE: return ERROR_SUCCESS;
        case SQLITE_FULL: return ERROR_DISK_FULL;
        case SQLITE_NOMEM: return ERROR_NOT_ENOUGH_MEMORY;
        case SQLITE_CANTOPEN: return ERROR_CANTOPEN;
        case SQLITE_READONLY:
        case SQLITE_IOERR: return ERROR_CANTWRITE;
        default: return ERROR_BADDB;
    }
}

Statement::Statement(const char* sql) : sql_(sql) {
    sqlite3* db = HiveDatabase();
    if (!db) {
        prepareResult_ = SQLITE_CANTOPEN;
        return;
    }
    Hive& hive = CurrentHive();
    generation_ = hive.generation;
    {
        std::lock_guard<std::mutex> guard(IdleLock());
        for (auto& kept : hive.idle) {
            if (kept.first != sql_ || !kept.second) continue;
            statement_ = kept.second;
            kept.second = nullptr;
            prepareResult_ = SQLITE_OK;
            return;
        }
    }
    prepareResult_ = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement_, nullptr);
}

Statement::~Statement() {
    if (!statement_) return;
    Hive& hive = CurrentHive();
    std::lock_guard<std::mutex> guard(IdleLock());
    // Kept for the next use unless its connection is gone or one is kept already (nested use).
    if (hive.generation == generation_ && hive.owner == getpid()) {
        auto slot = std::find_if(hive.idle.begin(), hive.idle.end(), [&](const auto& kept) { return kept.first == sql_; });
        if (slot == hive.idle.end()) slot = hive.idle.insert(slot, {sql_, nullptr});
        if (!slot->second) {
            sqlite3_reset(statement_);
            sqlite3_clear_bindings(statement_);
            slot->second = statement_;
            return;
        }
    }
    sqlite3_finalize(statement_);
}

Statement& Statement::Bind(int64_t value) {
    sqlite3_bind_int64(statement_, next_++, value);
    return *this;
}

Statement& Statement::Bind(const std::string& text) {
    sqlite3_bind_text(statement_, next_++, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    return *this;
}

Statement& Statement::BindBlob(const void* data, size_t size) {
    // A zero-length value is still a value: bind an empty blob, not NULL.
    sqlite3_bind_zeroblob(statement_, next_, 0);
    if (size) sqlite3_bind_blob64(statement_, next_, data, size, SQLITE_TRANSIENT);
    ++next_;
    return *this;
}

int Statement::Step() { return prepareResult_ != SQLITE_OK ? prepareResult_ : sqlite3_step(statement_); }

int64_t Statement::Integer(int column) const { return sqlite3_column_int64(statement_, column); }

std::string Statement::Text(int column) const {
    const unsigned char* text = sqlite3_column_text(statement_, column);
    return text ? std::string(reinterpret_cast<const char*>(text), sqlite3_column_bytes(statement_, column)) : "";
}

const void* Statement::Blob(int column) const { return sqlite3_column_blob(statement_, column); }

size_t Statement::Bytes(int column) const { return static_cast<size_t>(sqlite3_column_bytes(statement_, column)); }

Transaction::Transaction(bool write) {
    if (!HiveDatabase()) {
        status_ = ERROR_CANTOPEN;
        return;
    }
    // The connection just looked at serves the whole transaction.
    ++CurrentHive().transactions;
    int result = Statement(write ? "BEGIN IMMEDIATE" : "BEGIN").Step();
    status_ = ErrorFromSqlite(result);
    open_ = result == SQLITE_DONE;
    if (!open_) --CurrentHive().transactions;
}

Transaction::~Transaction() {
    if (!open_) return;
    Statement("ROLLBACK").Step();
    --CurrentHive().transactions;
}

LONG Transaction::Commit() {
    int result = Statement("COMMIT").Step();
    if (result == SQLITE_DONE) {
        open_ = false;
        --CurrentHive().transactions;
    }
    return ErrorFromSqlite(result);
}

}  // namespace registry
}  // namespace layer
