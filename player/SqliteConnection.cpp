#include "player/SqliteConnection.h"

#include <SQLiteCpp/Statement.h>

#include <sqlite3.h>

#include <string_view>

namespace store {

std::string filePathOf(const std::string& connectionString) {
    constexpr std::string_view prefix = "URI=file:";
    if (connectionString.starts_with(prefix)) {
        return connectionString.substr(prefix.size());
    }
    return connectionString;
}

SQLite::Database openConnection(const std::string& filePath) {
    SQLite::Database connection(filePath, SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
    // A ticket's scratch state is written off the main thread: a connection that meets its lock
    // waits the moment out instead of failing as busy.
    connection.setBusyTimeout(BUSY_WAIT_MS);
    // A file system without shared memory (a test's fault layer) keeps the rollback journal:
    // the pragma then leaves the mode as it was, which is as durable.
    connection.exec(std::string("pragma journal_mode = ") + JOURNAL_MODE);
    connection.exec("pragma synchronous = FULL");
    connection.exec("pragma wal_autocheckpoint = " + std::to_string(CHECKPOINT_PAGES));
    // Without this the last connection to close copies the whole log back and deletes its
    // files, which is every operation here: the files would be made again by the next one.
    sqlite3_db_config(connection.getHandle(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    SQLite::Statement probe(connection, "select count(*) from sqlite_master");
    probe.executeStep();
    return connection;
}

StoreError storeErrorFrom(const std::string& filePath, const SQLite::Exception& error) {
    return StoreError("player store \"" + filePath + "\": " + error.what(), error.getErrorCode());
}

} // namespace store
