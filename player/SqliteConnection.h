#pragma once
// How the store reaches SQLite: a fresh connection for every operation, and SQLite's failures
// turned into StoreError so that nothing outside player/ has to know SQLiteCpp. For player/
// sources only.

#include "player/StoreError.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Exception.h>

#include <optional>
#include <string>
#include <utility>

namespace store {

// The file behind a connection string of the form "URI=file:<path>". The rest is a plain path,
// not an SQLite URI, so '?' or '#' in a folder name mean nothing special.
std::string filePathOf(const std::string& connectionString);

// How long a connection waits for another's lock before it fails as busy.
inline constexpr int BUSY_WAIT_MS = 5000;

// How the store journals a transaction, the one place that chooses it. On a device's own file
// system: the write-ahead log, which costs one sync a commit and keeps its two files (-wal and
// -shm beside scratch.db) from one transaction to the next. The browser's file system has no
// shared memory for the log's index and the page's durability point is its sync to IndexedDB,
// so there the rollback journal is kept in memory.
#ifdef __EMSCRIPTEN__
inline constexpr const char* JOURNAL_MODE = "MEMORY";
#else
inline constexpr const char* JOURNAL_MODE = "WAL";
#endif

// The log's pages are copied back into scratch.db (a checkpoint: two syncs and a burst of
// writes) once it holds this many, and the log starts again from its beginning: its file
// stays at about this size (4 KB a page). The main thread's connections leave it to the
// scratch saver's thread, which checkpoints at the lower mark, unless the log has grown far
// past it.
inline constexpr int CHECKPOINT_PAGES_OFF_MAIN_THREAD = 256;
inline constexpr int CHECKPOINT_PAGES = 4 * CHECKPOINT_PAGES_OFF_MAIN_THREAD;

// Opens read-write, creating a missing file, in JOURNAL_MODE with every commit synced before it
// returns, and reads the schema straight away: SQLite opens lazily, and a file that is not a
// database should fail here, before anything is written. Closing it copies nothing back from
// the log; that is left to the checkpoints above.
SQLite::Database openConnection(const std::string& filePath);

// The calling thread's connection to filePath for one operation. The connection is kept from
// one operation to the next: a fresh connection's first commit also syncs the data folder,
// two syncs a transaction instead of one. It is opened anew whenever scratch.db is no longer
// the file it was opened on (replaced, changed by another program, made read-only or writable
// again), when the default file system changed (a test's fault layer), after a failed
// operation, and for another file. An operation that starts while the thread's connection is
// in use by another gets a connection of its own.
class ConnectionLease {
public:
    ~ConnectionLease();
    ConnectionLease(const ConnectionLease&) = delete;
    ConnectionLease& operator=(const ConnectionLease&) = delete;

    SQLite::Database& get() { return *connection_; }

private:
    friend ConnectionLease useConnection(const std::string& filePath);
    explicit ConnectionLease(SQLite::Database& kept);
    explicit ConnectionLease(SQLite::Database&& own);

    std::optional<SQLite::Database> own_;
    SQLite::Database* connection_;
};

ConnectionLease useConnection(const std::string& filePath);

// Closes the thread's kept connection (once no operation uses it).
void forgetConnection();

StoreError storeErrorFrom(const std::string& filePath, const SQLite::Exception& error);

// Runs work, rethrowing SQLite's exceptions as StoreError naming the file. A failure closes the
// thread's kept connection, so that nothing of a failed operation stays open.
template <typename Work>
decltype(auto) translatingErrors(const std::string& filePath, Work&& work) {
    try {
        return std::forward<Work>(work)();
    } catch (const SQLite::Exception& error) {
        forgetConnection();
        throw storeErrorFrom(filePath, error);
    } catch (...) {
        forgetConnection();
        throw;
    }
}

} // namespace store
