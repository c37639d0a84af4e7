#include "player/SqliteConnection.h"

#include <SQLiteCpp/Statement.h>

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
    SQLite::Statement probe(connection, "select count(*) from sqlite_master");
    probe.executeStep();
    return connection;
}

StoreError storeErrorFrom(const std::string& filePath, const SQLite::Exception& error) {
    return StoreError("player store \"" + filePath + "\": " + error.what(), error.getErrorCode());
}

} // namespace store
