#include "player/SqliteConnection.h"

#include "player/DurableCommits.h"

#include <SQLiteCpp/Statement.h>

#include <sqlite3.h>

#include <string_view>

#include <sys/stat.h>
#include <unistd.h>

namespace store {

std::string filePathOf(const std::string& connectionString) {
    constexpr std::string_view prefix = "URI=file:";
    if (connectionString.starts_with(prefix)) {
        return connectionString.substr(prefix.size());
    }
    return connectionString;
}

namespace {

constexpr int LOCK_POLL_US = 200;

int waitForLock(void*, int tries) {
    if (static_cast<long long>(tries) * LOCK_POLL_US >= BUSY_WAIT_MS * 1000LL) {
        return 0; // busy: the operation fails
    }
    ::usleep(LOCK_POLL_US);
    return 1;
}

} // namespace

SQLite::Database openConnection(const std::string& filePath) {
    SQLite::Database connection(filePath, SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
    // A ticket's scratch state is written off the main thread: a connection that meets its lock
    // waits the moment out instead of failing as busy, looking again every fraction of a
    // millisecond (SQLite's own wait sleeps 1, 2, 5, 10 ms... and oversleeps a short lock).
    sqlite3_busy_handler(connection.getHandle(), waitForLock, nullptr);
    // A file system without shared memory (a test's fault layer) keeps the rollback journal:
    // the pragma then leaves the mode as it was, which is as durable.
    connection.exec(std::string("pragma journal_mode = ") + JOURNAL_MODE);
    connection.exec("pragma synchronous = FULL");
    connection.exec("pragma wal_autocheckpoint = " + std::to_string(CHECKPOINT_PAGES));
    // Without this the last connection to close copies the whole log back and deletes its
    // files, which is every operation here: the files would be made again by the next one.
    sqlite3_db_config(connection.getHandle(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    watchCommits(connection);
    SQLite::Statement probe(connection, "select count(*) from sqlite_master");
    probe.executeStep();
    return connection;
}

namespace {

// What makes scratch.db the file a kept connection was opened on.
struct FileIdentity {
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    long long modifiedNs = 0;
    bool writable = false;
    const sqlite3_vfs* fileSystem = nullptr;

    bool operator==(const FileIdentity&) const = default;
};

FileIdentity identityOf(const std::string& filePath) {
    FileIdentity id;
    id.fileSystem = sqlite3_vfs_find(nullptr);
    struct stat info {};
    if (::stat(filePath.c_str(), &info) != 0) {
        return id;
    }
    id.exists = true;
    id.device = info.st_dev;
    id.inode = info.st_ino;
    id.size = info.st_size;
    id.modifiedNs = static_cast<long long>(info.st_mtim.tv_sec) * 1000000000LL +
                    static_cast<long long>(info.st_mtim.tv_nsec);
    id.writable = ::access(filePath.c_str(), W_OK) == 0;
    return id;
}

struct KeptConnection {
    std::string filePath;
    FileIdentity identity;
    std::optional<SQLite::Database> connection;
    int users = 0;
    bool forgotten = false;
};

KeptConnection& kept() {
    thread_local KeptConnection connection;
    return connection;
}

} // namespace

ConnectionLease::ConnectionLease(SQLite::Database& kept) : connection_(&kept) {}

ConnectionLease::ConnectionLease(SQLite::Database&& own)
    : own_(std::move(own)), connection_(&*own_) {}

ConnectionLease::~ConnectionLease() {
    if (own_) {
        return;
    }
    KeptConnection& k = kept();
    --k.users;
    if (k.users == 0 && k.forgotten) {
        k.connection.reset();
        k.forgotten = false;
    }
}

ConnectionLease useConnection(const std::string& filePath) {
    checkStorageKept();
    KeptConnection& k = kept();
    if (k.users > 0) {
        return ConnectionLease(openConnection(filePath));
    }
    if (!k.connection || k.forgotten || k.filePath != filePath ||
        !(k.identity == identityOf(filePath))) {
        k.connection.reset();
        k.forgotten = false;
        k.connection.emplace(openConnection(filePath));
        k.filePath = filePath;
        k.identity = identityOf(filePath);
    }
    ++k.users;
    return ConnectionLease(*k.connection);
}

void forgetConnection() {
    KeptConnection& k = kept();
    if (k.users > 0) {
        k.forgotten = true;
    } else {
        k.connection.reset();
    }
}

StoreError storeErrorFrom(const std::string& filePath, const SQLite::Exception& error) {
    return StoreError("player store \"" + filePath + "\": " + error.what(), error.getErrorCode());
}

} // namespace store
